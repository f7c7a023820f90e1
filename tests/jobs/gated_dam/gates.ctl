MULTIGATEOPS
1
Main dam
dam.gat
1
1.0
3
inflow.flw
