// the general commands: printing and formatting, expressions, symbols, help
print 1,2
print pc,sp,af
printf "%04X|%x|%8X|%016X|%X",a,1,1,1,100000000
printf "%d|%5%|%q|a\tb|c\nd",ffffffff
printf "%d"
do temp0 = 1234
temp1 = temp0 * 2
print temp0,temp1
print min(3,4),max(3,4),if(0,5,6)
print nosuch+1
print (1
symlist maincpu
help g
help bpd
help cheatn
BPSET 128f
go;xyz
print pc
step 1,2
quit
