// stepping, running to targets and choosing CPUs
step
print pc
step 3
print pc
go 11e9
print pc
go 128f
over
print pc
go 1624
s
print pc
out
print pc
gtime 20
print pc
gint
print pc
gvblank
print pc
next
print pc
gint 0
print pc
observe
ignore
focus maincpu
focus screen
ignore 0
ignore 2
trace x.log,speaker
step 3;print pc
print pc
