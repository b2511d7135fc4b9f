// memory commands: dump, save, find, map, dasm, memdump
go 11e9
dump dump1.txt,0,20
dump dump2.txt,0,18
dump dump3.txt,0,20,2
dump dump4.txt,0,10,3
dump dump5.txt,0,0
save Save.bin,3a7,10
save empty.bin,0,0
find 0,4000,"AB"
find 0,4000,w.3a7
find 0,100,w.?,1
find 0,40,b.0af,b.c3
map 5c00
map 0
dasm code.txt,0,10
dasm plain.txt,0,10,0
quit
