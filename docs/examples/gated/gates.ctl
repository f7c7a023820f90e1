MULTIGATEOPS      the keyword of a control file
1                 gated storages: for each, its name line and its data file
Kingfisher Dam
dam.gat
1                 flow files
1.0               time step of the flow series (h)
17                values in each flow file
irrigation.flw
