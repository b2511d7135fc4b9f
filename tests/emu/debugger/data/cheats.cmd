// the cheat search over the system variables while the ROM starts
go 11e9
cheatinit ub,5c00,10
cheatnext equal,0
cheatrange 5c10,8
gtime 300
cheatnext changed
cheatnext increase
cheatundo
cheatnext decrease,1
cheatundo
cheatundo
cheatundo
cheatlist Cheats.xml
cheatnextf equal
cheatinit sw,5c00,0
quit
