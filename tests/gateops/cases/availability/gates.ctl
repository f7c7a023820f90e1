MULTIGATEOPS
1
Basin
@DIR@/basin.gat
1
1
2
@DIR@/takeoff.flw
