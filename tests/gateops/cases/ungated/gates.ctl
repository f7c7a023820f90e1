MULTIGATEOPS
1
Weir Pool
@DIR@/pool.gat
0
1
0
