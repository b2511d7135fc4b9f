// trace files and the PC history
trace Trace.log
step 20
trace off
history maincpu,5
history 0,0
trace >>Trace.log
step 2
trace OFF
traceover over.log,0,{print pc}
over 3
traceover off
trace bad.log,0,{nosuch}
history maincpu,1000
quit
