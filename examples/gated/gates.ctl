MULTIGATEOPS      keyword of the control file
2                 storages operated: each a name line, then its data file
Bellbird Dam
bellbird_dam.gat
Mill Pond
mill_pond.gat
1                 flow files
1.0               time step of the flow series (h)
25                values in each flow file
town_supply.flw
