// breakpoints, watchpoints and hotspots
bp 1234
bp 128f,a==0,{print pc;go}
bp 1624,1,{print hl}
bplist
bpdisable 1
bplist
bpenable
bpclear 7
bpclear 1
go
print pc
bpclear
bplist
wp 5c00,4,rw,b@5c00==0
wp 5c3a,1,w,1,{print wpaddr,wpdata}
wp 100,4,x
wpd 0,1,r
wplist
wpdisable 1
wpenable
wpclear 1
go
print pc
wpclear
wplist
hotspot
hotspot
hotspot 0,4,10
quit
