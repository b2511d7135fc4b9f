// code comments: add, show in a listing, delete, save
comadd 0,"Disable interrupts"
comadd 3a7,ram test
dasm Listing.txt,0,8
comdelete 3a7
comdelete 1234
comsave
quit
