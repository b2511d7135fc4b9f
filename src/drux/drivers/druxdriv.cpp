// druxdriv.cpp - the program's list of systems.
#include "emu/driver.h"

extern const game_driver driver_spectrum;
extern const game_driver driver_spec80k;
extern const game_driver driver_specide;
extern const game_driver driver_inves;
extern const game_driver driver_tk90x;
extern const game_driver driver_tk95;
extern const game_driver driver_hc85;
extern const game_driver driver_hc88;
extern const game_driver driver_hc90;
extern const game_driver driver_hc91;
extern const game_driver driver_cobra;
extern const game_driver driver_cobra80;
extern const game_driver driver_cip01;
extern const game_driver driver_cip03;
extern const game_driver driver_jet;
extern const game_driver driver_dgama87;
extern const game_driver driver_dgama88;
extern const game_driver driver_dgama89;
extern const game_driver driver_didakt90;
extern const game_driver driver_didakm91;
extern const game_driver driver_didaktk;
extern const game_driver driver_didakm93;
extern const game_driver driver_mistrum;
extern const game_driver driver_blitz;
extern const game_driver driver_byte;
extern const game_driver driver_orizon;
extern const game_driver driver_quorum48;
extern const game_driver driver_magic6;
extern const game_driver driver_compani1;
extern const game_driver driver_spektrbk;
extern const game_driver driver_zvezda;
extern const game_driver driver_zx80;
extern const game_driver driver_zx81;
extern const game_driver driver_ts1000;
extern const game_driver driver_ts1500;
extern const game_driver driver_tk85;
extern const game_driver driver_ringo470;
extern const game_driver driver_pc8300;
extern const game_driver driver_pow3000;
extern const game_driver driver_lambda;
extern const game_driver driver_zx97;
extern const game_driver driver_spec128;
extern const game_driver driver_specpls2;
extern const game_driver driver_hc128;
extern const game_driver driver_hc2000;
extern const game_driver driver_specpl2a;
extern const game_driver driver_specpls3;
extern const game_driver driver_specpl3e;
extern const game_driver driver_sp3e8bit;
extern const game_driver driver_sp3eata;
extern const game_driver driver_sp3ezcf;
extern const game_driver driver_tc2048;
extern const game_driver driver_ts2068;
extern const game_driver driver_uk2086;
extern const game_driver driver_pentagon;
extern const game_driver driver_pent1024;
extern const game_driver driver_atm;
extern const game_driver driver_atmtb2;
extern const game_driver driver_scorpion;
extern const game_driver driver_profi;
extern const game_driver driver_kay1024;
extern const game_driver driver_quorum;
extern const game_driver driver_bestzx;
extern const game_driver driver_gameboy;
extern const game_driver driver_supergb;
extern const game_driver driver_gbpocket;
extern const game_driver driver_gblight;
extern const game_driver driver_gbcolor;
extern const game_driver driver_wswan;
extern const game_driver driver_wscolor;
extern const game_driver driver_megaduck;
extern const game_driver driver_nes;
extern const game_driver driver_nespal;
extern const game_driver driver_famicom;
extern const game_driver driver_famitwin;
extern const game_driver driver_m82;
extern const game_driver driver_drpcjr;
extern const game_driver driver_dendy;
extern const game_driver driver_arcadia;
extern const game_driver driver_advsnha;
extern const game_driver driver_bndarc;
extern const game_driver driver_tccosmos;
extern const game_driver driver_hanihac;
extern const game_driver driver_hmg2650;
extern const game_driver driver_ixl2000;
extern const game_driver driver_lvision;
extern const game_driver driver_leonardo;
extern const game_driver driver_tvg2000;
extern const game_driver driver_telefevr;
extern const game_driver driver_tunixha;
extern const game_driver driver_intmpt03;
extern const game_driver driver_dynavisn;
extern const game_driver driver_ekusera;
extern const game_driver driver_itmcmtp3;
extern const game_driver driver_poppympt;
extern const game_driver driver_prestige;
extern const game_driver driver_rowtrn2k;
extern const game_driver driver_soundic;
extern const game_driver driver_tempest3;
extern const game_driver driver_tbbympt3;
extern const game_driver driver_tryomvgc;
extern const game_driver driver_ormatu;
extern const game_driver driver_intervsn;
extern const game_driver driver_sheenhvc;
extern const game_driver driver_plldium;
extern const game_driver driver_mratlus;
extern const game_driver driver_polyvcg;
extern const game_driver driver_trakcvg;
extern const game_driver driver_orbituvi;
extern const game_driver driver_vdmaster;
extern const game_driver driver_apfimag;
extern const game_driver driver_apfm1000;
extern const game_driver driver_a2600;
extern const game_driver driver_a2600p;
extern const game_driver driver_a7800;
extern const game_driver driver_a7800p;
extern const game_driver driver_astrocde;
extern const game_driver driver_astrocdw;
extern const game_driver driver_pv1000;
extern const game_driver driver_lynx;
extern const game_driver driver_lynx2;
extern const game_driver driver_ql;
extern const game_driver driver_ql_us;
extern const game_driver driver_ql_es;
extern const game_driver driver_ql_fr;
extern const game_driver driver_ql_de;
extern const game_driver driver_ql_it;
extern const game_driver driver_ql_se;
extern const game_driver driver_ql_dk;
extern const game_driver driver_ql_gr;
extern const game_driver driver_tonto;
extern const game_driver driver_megaopd;
extern const game_driver driver_bbca;
extern const game_driver driver_apple1;
extern const game_driver driver_apricot;
extern const game_driver driver_apricotxi;
extern const game_driver driver_aprif1;
extern const game_driver driver_aprif10;
extern const game_driver driver_aprifp;
extern const game_driver driver_victor9k;
extern const game_driver driver_b2m;
extern const game_driver driver_b2mrom;
extern const game_driver driver_bw2;
extern const game_driver driver_bw12;
extern const game_driver driver_bw14;
extern const game_driver driver_lisa, driver_lisa2, driver_lisa210, driver_macxl;
extern const game_driver driver_apple2;
extern const game_driver driver_apple2p;
extern const game_driver driver_prav82;
extern const game_driver driver_prav8m;
extern const game_driver driver_apple2jp;
extern const game_driver driver_ace100;
extern const game_driver driver_apple2e;
extern const game_driver driver_mprof3;
extern const game_driver driver_apple2ee;
extern const game_driver driver_apple2ep;
extern const game_driver driver_apple2c;
extern const game_driver driver_prav8c;
extern const game_driver driver_las3000;
extern const game_driver driver_laser128;
extern const game_driver driver_las128ex;
extern const game_driver driver_apple2c0;
extern const game_driver driver_apple2c3;
extern const game_driver driver_apple2c4;
extern const game_driver driver_apple2cp;
extern const game_driver driver_ivelultr;
extern const game_driver driver_agat7;
extern const game_driver driver_agat9;
extern const game_driver driver_apple3;
extern const game_driver driver_apple2gs;
extern const game_driver driver_apple2gsr3p;
extern const game_driver driver_apple2gsr3lp;
extern const game_driver driver_apple2gsr1;
extern const game_driver driver_apple2gsr0;
extern const game_driver driver_bbcb;
extern const game_driver driver_bbcbp;
extern const game_driver driver_bbcbp128;
extern const game_driver driver_bbcm;
extern const game_driver driver_electron;
extern const game_driver driver_a400;
extern const game_driver driver_a400pal;
extern const game_driver driver_a800;
extern const game_driver driver_a800pal;
extern const game_driver driver_a1200xl;
extern const game_driver driver_a600xl;
extern const game_driver driver_a800xl;
extern const game_driver driver_a800xlp;
extern const game_driver driver_a65xe;
extern const game_driver driver_a65xea;
extern const game_driver driver_a130xe;
extern const game_driver driver_a800xe;
extern const game_driver driver_xegs;
extern const game_driver driver_a5200;
extern const game_driver driver_mbee;
extern const game_driver driver_mbeeic;
extern const game_driver driver_mbeepc;
extern const game_driver driver_mbeepc85;
extern const game_driver driver_mbeeppc;
extern const game_driver driver_mbee56;
extern const game_driver driver_mbee64;
extern const game_driver driver_lynx48k;
extern const game_driver driver_lynx96k;
extern const game_driver driver_lynx128k;
extern const game_driver driver_atom;
extern const game_driver driver_max;
extern const game_driver driver_c64;
extern const game_driver driver_c64pal;
extern const game_driver driver_c64jpn;
extern const game_driver driver_vic64s;
extern const game_driver driver_c64swe;
extern const game_driver driver_pet64;
extern const game_driver driver_cbm4064;
extern const game_driver driver_edu64;
extern const game_driver driver_sx64;
extern const game_driver driver_vip64;
extern const game_driver driver_dx64;
extern const game_driver driver_c64c;
extern const game_driver driver_c64cpal;
extern const game_driver driver_c64g;
extern const game_driver driver_c64gs;
extern const game_driver driver_c64dtv;
extern const game_driver driver_atomeb;
extern const game_driver driver_acrnsys1;
extern const game_driver driver_x07;
extern const game_driver driver_swyft;
extern const game_driver driver_cat;
extern const game_driver driver_apexc;
extern const game_driver driver_a1000n;
extern const game_driver driver_a1000p;
extern const game_driver driver_a500n;
extern const game_driver driver_atarist, driver_megast, driver_atariste, driver_stbook, driver_megaste;
extern const game_driver driver_mac128k;
extern const game_driver driver_mac512k;
extern const game_driver driver_mac512ke;
extern const game_driver driver_macplus;
extern const game_driver driver_macse;
extern const game_driver driver_macsefd;
extern const game_driver driver_macii;
extern const game_driver driver_mac2fdhd;
extern const game_driver driver_maciix;
extern const game_driver driver_macprtb;
extern const game_driver driver_macse30;
extern const game_driver driver_maciicx;
extern const game_driver driver_maciici;
extern const game_driver driver_macclasc;
extern const game_driver driver_maclc;
extern const game_driver driver_maciisi;
extern const game_driver driver_macpb100;
extern const game_driver driver_macclas2;
extern const game_driver driver_maclc2;
extern const game_driver driver_maclc3;
extern const game_driver driver_pmac6100;
extern const game_driver driver_a500p;
extern const game_driver driver_cdtv;
extern const game_driver driver_a3000;
extern const game_driver driver_a1200n;
extern const game_driver driver_a1200p;
extern const game_driver driver_cd32;
extern const game_driver driver_bbcbc;
extern const game_driver driver_z88;
extern const game_driver driver_a310;
extern const game_driver driver_3do;
extern const game_driver driver_3do_pal;
extern const game_driver driver_jaguar;
extern const game_driver driver_sfach;
extern const game_driver driver_sfzch;
extern const game_driver driver_sfzbch;
extern const game_driver driver_wofch;
extern const game_driver driver_jaguarcd;
extern const game_driver driver_pippin;
extern const game_driver driver_bebox;
extern const game_driver driver_bebox2;
extern const game_driver driver_a6809;
extern const game_driver driver_msx;
extern const game_driver driver_ax170;
extern const game_driver driver_canonv10;
extern const game_driver driver_canonv20;
extern const game_driver driver_gsfc200;
extern const game_driver driver_jvchc7gb;
extern const game_driver driver_mlf80;
extern const game_driver driver_mlfx1;
extern const game_driver driver_nms801;
extern const game_driver driver_piopx7;
extern const game_driver driver_mpc100;
extern const game_driver driver_hb10p;
extern const game_driver driver_hb20p;
extern const game_driver driver_hb201p;
extern const game_driver driver_hb501p;
extern const game_driver driver_hb55d;
extern const game_driver driver_hb55p;
extern const game_driver driver_hb75d;
extern const game_driver driver_hb75p;
extern const game_driver driver_svi728;
extern const game_driver driver_svi738;
extern const game_driver driver_svi738sw;
extern const game_driver driver_tadpc200;
extern const game_driver driver_tadpc20a;
extern const game_driver driver_hx10;
extern const game_driver driver_hx10s;
extern const game_driver driver_hx20;
extern const game_driver driver_cx5m;
extern const game_driver driver_cx5m128;
extern const game_driver driver_cx5m2;
extern const game_driver driver_yis303;
extern const game_driver driver_yis503;
extern const game_driver driver_yis503ii;
extern const game_driver driver_y503iir;
extern const game_driver driver_y503iir2;
extern const game_driver driver_yis503m;
extern const game_driver driver_yc64;
extern const game_driver driver_bruc100;
extern const game_driver driver_vg8000;
extern const game_driver driver_vg8010;
extern const game_driver driver_vg8010f;
extern const game_driver driver_vg802000;
extern const game_driver driver_vg802020;
extern const game_driver driver_dpc100;
extern const game_driver driver_dpc180;
extern const game_driver driver_dpc200;
extern const game_driver driver_expert10;
extern const game_driver driver_expert11;
extern const game_driver driver_expert13;
extern const game_driver driver_expertdp;
extern const game_driver driver_expertpl;
extern const game_driver driver_cf1200;
extern const game_driver driver_cf2000;
extern const game_driver driver_cf2700;
extern const game_driver driver_cf3000;
extern const game_driver driver_cf3300;
extern const game_driver driver_fs1300;
extern const game_driver driver_fs4000;
extern const game_driver driver_hb201;
extern const game_driver driver_hotbit11;
extern const game_driver driver_hotbit12;
extern const game_driver driver_hotbi13b;
extern const game_driver driver_hotbi13p;
extern const game_driver driver_msx2;
extern const game_driver driver_ax350;
extern const game_driver driver_ax370;
extern const game_driver driver_expert20;
extern const game_driver driver_nms8220;
extern const game_driver driver_nms8220a;
extern const game_driver driver_vg8230;
extern const game_driver driver_vg8235;
extern const game_driver driver_vg8235f;
extern const game_driver driver_vg8240;
extern const game_driver driver_nms8245;
extern const game_driver driver_nms8245f;
extern const game_driver driver_nms8250;
extern const game_driver driver_nms8255;
extern const game_driver driver_nms8280;
extern const game_driver driver_nms8280g;
extern const game_driver driver_hbf9p;
extern const game_driver driver_hbf9s;
extern const game_driver driver_hbf500p;
extern const game_driver driver_hbf700d;
extern const game_driver driver_hbf700f;
extern const game_driver driver_hbf700p;
extern const game_driver driver_hbf700s;
extern const game_driver driver_hbg900ap;
extern const game_driver driver_hbg900p;
extern const game_driver driver_hotbit20;
extern const game_driver driver_tpc310;
extern const game_driver driver_hx23;
extern const game_driver driver_hx23f;
extern const game_driver driver_cx7m;
extern const game_driver driver_cx7m128;
extern const game_driver driver_fs5500;
extern const game_driver driver_fs4500;
extern const game_driver driver_fs4700;
extern const game_driver driver_fs5000;
extern const game_driver driver_fs4600;
extern const game_driver driver_fsa1;
extern const game_driver driver_fsa1a;
extern const game_driver driver_fsa1mk2;
extern const game_driver driver_fsa1f;
extern const game_driver driver_fsa1fm;
extern const game_driver driver_hbf500;
extern const game_driver driver_hbf900;
extern const game_driver driver_hbf900a;
extern const game_driver driver_hbf1;
extern const game_driver driver_hbf12;
extern const game_driver driver_hbf1xd;
extern const game_driver driver_hbf1xdm2;
extern const game_driver driver_phc23;
extern const game_driver driver_cpc300;
extern const game_driver driver_cpc300e;
extern const game_driver driver_cpc400;
extern const game_driver driver_cpc400s;
extern const game_driver driver_msx2p;
extern const game_driver driver_fsa1fx;
extern const game_driver driver_fsa1wx;
extern const game_driver driver_fsa1wxa;
extern const game_driver driver_fsa1wsx;
extern const game_driver driver_hbf1xdj;
extern const game_driver driver_hbf1xv;
extern const game_driver driver_phc70fd;
extern const game_driver driver_phc70fd2;
extern const game_driver driver_phc35j;
extern const game_driver driver_cpc464;
extern const game_driver driver_cpc664;
extern const game_driver driver_cpc6128;
extern const game_driver driver_cpc6128f;
extern const game_driver driver_cpc6128s;
extern const game_driver driver_cpc464p;
extern const game_driver driver_cpc6128p;
extern const game_driver driver_gx4000;
extern const game_driver driver_kccomp;
extern const game_driver driver_al520ex;
extern const game_driver driver_pcw8256;
extern const game_driver driver_pcw8512;
extern const game_driver driver_pcw9256;
extern const game_driver driver_pcw9512;
extern const game_driver driver_pcw10;
extern const game_driver driver_pcw16;
extern const game_driver driver_nc100;
extern const game_driver driver_nc150;
extern const game_driver driver_nc200;
extern const game_driver driver_pda600;
extern const game_driver driver_pmd851;
extern const game_driver driver_pmd852;
extern const game_driver driver_pmd852a;
extern const game_driver driver_pmd852b;
extern const game_driver driver_pmd853;
extern const game_driver driver_alfa;
extern const game_driver driver_mato;
extern const game_driver driver_c2717;
extern const game_driver driver_c2717pmd;
extern const game_driver driver_comquest;
extern const game_driver driver_sun1;
// the Telmac 1800, 2000 and OSCOM machines (drivers/tmc1800.cpp)
extern const game_driver driver_tmc1800;
extern const game_driver driver_osc1000b;
extern const game_driver driver_tmc2000;
extern const game_driver driver_oscnano;
// the Telmac 2000E (drivers/tmc2000e.cpp)
extern const game_driver driver_tmc2000e;
// the Telenova Compis (drivers/compis.cpp)
extern const game_driver driver_compis;
extern const game_driver driver_compis2;
// the Telmac TMC-600 (drivers/tmc600.cpp)
extern const game_driver driver_tmc600s1;
extern const game_driver driver_tmc600s2;
extern const game_driver driver_ti89;
extern const game_driver driver_ti92;
extern const game_driver driver_ti92p;
extern const game_driver driver_v200;
extern const game_driver driver_ti89t;
extern const game_driver driver_avigo;
extern const game_driver driver_lviv;
extern const game_driver driver_vector06;
extern const game_driver driver_vec1200;
extern const game_driver driver_pk6128c;
extern const game_driver driver_uknc;

// Commodore C16 family
extern const game_driver driver_c16;
extern const game_driver driver_c16c;
extern const game_driver driver_c16v;
extern const game_driver driver_c16hun;
extern const game_driver driver_c116;
extern const game_driver driver_c116c;
extern const game_driver driver_c116v;
extern const game_driver driver_plus4;
extern const game_driver driver_plus4c;
extern const game_driver driver_plus4v;
extern const game_driver driver_c232;
extern const game_driver driver_c264;
extern const game_driver driver_c364;
extern const game_driver driver_c16sid;
extern const game_driver driver_plus4sid;

// Commodore PET/CBM
extern const game_driver driver_pet2001;
extern const game_driver driver_pet2001n;
extern const game_driver driver_pet2001b;
extern const game_driver driver_cbm30;
extern const game_driver driver_cbm30b;
extern const game_driver driver_cbm30nor;
extern const game_driver driver_pet40on;
extern const game_driver driver_pet40ob;
extern const game_driver driver_cbm40o;
extern const game_driver driver_cbm40ob;
extern const game_driver driver_pet80;
extern const game_driver driver_cbm80;
extern const game_driver driver_cbm80ger;
extern const game_driver driver_cbm80hun;
extern const game_driver driver_cbm80swe;
extern const game_driver driver_pet40b;
extern const game_driver driver_pet40n;
extern const game_driver driver_cbm40b;
extern const game_driver driver_cbm40n;
extern const game_driver driver_superpet;
extern const game_driver driver_sp9000;
extern const game_driver driver_mmf9000s;
extern const game_driver driver_cbm8296;
extern const game_driver driver_cbm8296d;
// Corvus Concept
extern const game_driver driver_concept;

// the PK8020 Korvet, PK8000, UT-88 and Mikro-80 families
extern const game_driver driver_korvet;
extern const game_driver driver_neiva;
extern const game_driver driver_kontur;
extern const game_driver driver_vesta;
extern const game_driver driver_hobby;
extern const game_driver driver_pk8002;
extern const game_driver driver_ut88mini;
extern const game_driver driver_ut88;
extern const game_driver driver_mikro80;
extern const game_driver driver_radio99;
// COMX 35 (drivers/comx35.cpp)
extern const game_driver driver_comx35p;
extern const game_driver driver_comx35n;

// Commodore VIC-20, CBM-II and LCD
extern const game_driver driver_vic1001;
extern const game_driver driver_vic20;
extern const game_driver driver_vic20p;
extern const game_driver driver_vic20s;
extern const game_driver driver_b500;
extern const game_driver driver_b128;
extern const game_driver driver_b256;
extern const game_driver driver_cbm610;
extern const game_driver driver_cbm620;
extern const game_driver driver_cbm620hu;
extern const game_driver driver_b128hp;
extern const game_driver driver_b256hp;
extern const game_driver driver_cbm710;
extern const game_driver driver_cbm720;
extern const game_driver driver_cbm720se;
extern const game_driver driver_bx256hp;
extern const game_driver driver_p500;
extern const game_driver driver_clcd;

// the ColecoVision, its clones and the Adam (drivers/coleco.cpp, drivers/adam.cpp)
extern const game_driver driver_coleco;
extern const game_driver driver_colecoa;
extern const game_driver driver_colecob;
extern const game_driver driver_czz50;
extern const game_driver driver_dina;
extern const game_driver driver_prsarcde;
extern const game_driver driver_adam;
// PROF-80 with the GRIP card, PROF-180X and the CCS boards
extern const game_driver driver_prof80;
extern const game_driver driver_prof80g21;
extern const game_driver driver_prof80g25;
extern const game_driver driver_prof80g26;
extern const game_driver driver_prof80g31;
extern const game_driver driver_prof80g562;
extern const game_driver driver_prof180x;
extern const game_driver driver_ccs2422;
extern const game_driver driver_ccs2810;
// the XOR S-100-12, the P8000 boards and the NANOS
extern const game_driver driver_xor100;
extern const game_driver driver_p8000;
extern const game_driver driver_p8000_16;
extern const game_driver driver_nanos;

// the Commodore 128 family (drivers/c128.cpp)
extern const game_driver driver_c128;
extern const game_driver driver_c128cr;
extern const game_driver driver_c128sfi;
extern const game_driver driver_c128fino;
extern const game_driver driver_c128fra;
extern const game_driver driver_c128ger;
extern const game_driver driver_c128nor;
extern const game_driver driver_c128dpr;
extern const game_driver driver_c128d;
extern const game_driver driver_c128dcr;
extern const game_driver driver_c128drde;
extern const game_driver driver_c128drit;
extern const game_driver driver_c128drsw;
extern const game_driver driver_c128d81;
// the Commodore 65 family
extern const game_driver driver_c65;
extern const game_driver driver_c64dx;
// the Cybiko handhelds, the MC-1000 and the CGC 7900
extern const game_driver driver_cybikov1;
extern const game_driver driver_cybikov2;
extern const game_driver driver_cybikoxt;
extern const game_driver driver_mc1000;
extern const game_driver driver_cgc7900;
// the VC 4000 family, the Game Master and the PasoGo
extern const game_driver driver_vc4000;
extern const game_driver driver_spc4000;
extern const game_driver driver_cx3000tc;
extern const game_driver driver_tvc4000;
extern const game_driver driver_1292apvs;
extern const game_driver driver_1392apvs;
extern const game_driver driver_mpu1000;
extern const game_driver driver_mpu2000;
extern const game_driver driver_pp1292;
extern const game_driver driver_pp1392;
extern const game_driver driver_f1392;
extern const game_driver driver_fforce2;
extern const game_driver driver_hmg1292;
extern const game_driver driver_hmg1392;
extern const game_driver driver_lnsy1392;
extern const game_driver driver_vc6000;
extern const game_driver driver_database;
extern const game_driver driver_wvmdtbse;
extern const game_driver driver_rwtrntcs;
extern const game_driver driver_telngtcs;
extern const game_driver driver_krvnjvtv;
extern const game_driver driver_oc2000;
extern const game_driver driver_mpt05;
extern const game_driver driver_gmaster;
extern const game_driver driver_pasogo;
// Channel F, Adventure Vision, Super Cassette Vision and Game Pocket Computer
extern const game_driver driver_channelf;
extern const game_driver driver_sabavdpl;
extern const game_driver driver_luxorves;
extern const game_driver driver_channlf2;
extern const game_driver driver_sabavpl2;
extern const game_driver driver_luxorvec;
extern const game_driver driver_itttelma;
extern const game_driver driver_ingtelma;
extern const game_driver driver_advision;
extern const game_driver driver_scv;
extern const game_driver driver_scv_pal;
extern const game_driver driver_gamepock;
// the Intellivision and its Keyboard Component
extern const game_driver driver_intv;
extern const game_driver driver_intvsrs;
extern const game_driver driver_intvkbd;
// the DECtalk DTC-01 and the Ensoniq ESQ-1
extern const game_driver driver_dectalk;
extern const game_driver driver_esq1;

// the Colour Genie and the Super-80 family (drivers/cgenie.cpp, super80.cpp)
extern const game_driver driver_cgenie;
extern const game_driver driver_cgenienz;
extern const game_driver driver_super80;
extern const game_driver driver_super80d;
extern const game_driver driver_super80e;
extern const game_driver driver_super80m;
extern const game_driver driver_super80r;
extern const game_driver driver_super80v;
// the FM Towns family
extern const game_driver driver_fmtowns;
extern const game_driver driver_fmtownsa;
extern const game_driver driver_fmtmarty;
extern const game_driver driver_carmarty;
// the Fujitsu FM-7 family
extern const game_driver driver_fm7;
extern const game_driver driver_fm77av;
extern const game_driver driver_fm7740sx;
// the Exidy Sorcerer (drivers/exidy.cpp)
extern const game_driver driver_exidy;
extern const game_driver driver_exidyd;
// the DAI Personal Computer
extern const game_driver driver_dai;
// the DEC VT100 family, the later DEC terminals and the MC7105 (drivers/vt100.cpp, vt220.cpp, vt320.cpp,
// vt520.cpp, vk100.cpp, vt240.cpp)
extern const game_driver driver_vt100;
extern const game_driver driver_vt100wp;
extern const game_driver driver_vt101;
extern const game_driver driver_vt102;
extern const game_driver driver_vt103;
extern const game_driver driver_vt105;
extern const game_driver driver_vt110;
extern const game_driver driver_vt125;
extern const game_driver driver_vt131;
extern const game_driver driver_vt180;
extern const game_driver driver_vt220;
extern const game_driver driver_vt320;
extern const game_driver driver_vt520;
extern const game_driver driver_vk100;
extern const game_driver driver_mc7105;
// the Digital Microsystems boards and the ZRT-80 terminal
extern const game_driver driver_zsbc3;
extern const game_driver driver_dms5000;
extern const game_driver driver_dms86;
extern const game_driver driver_zrt80;
// the Craft AVR board
extern const game_driver driver_craft;
// the Heathkit ET-3400, H8, H19 and H89
extern const game_driver driver_et3400;
extern const game_driver driver_h8;
extern const game_driver driver_h19;
extern const game_driver driver_h89;
// the HP 16500b and the Intel boards
extern const game_driver driver_hp16500b;
extern const game_driver driver_sdk86;
extern const game_driver driver_basic52;
extern const game_driver driver_basic31;
extern const game_driver driver_sdk85;
extern const game_driver driver_rpc86;
extern const game_driver driver_isbc86;
extern const game_driver driver_isbc286;
extern const game_driver driver_isbc2861;
extern const game_driver driver_ipb;
extern const game_driver driver_ipc;
extern const game_driver driver_ipds;
// the Thomson TO7, T9000, TO7/70, MO5 and MO5E (drivers/thomson.cpp)
extern const game_driver driver_to7;
extern const game_driver driver_t9000;
extern const game_driver driver_to770;
extern const game_driver driver_to770a;
extern const game_driver driver_mo5;
extern const game_driver driver_mo5e;
// the Thomson TO8 generation (drivers/thomson2.cpp)
extern const game_driver driver_to8;
extern const game_driver driver_to8d;
extern const game_driver driver_to9;
extern const game_driver driver_to9p;
extern const game_driver driver_mo6;
extern const game_driver driver_pro128;
extern const game_driver driver_mo5nr;
// the Vectrex and the Spectrum I+ (drivers/vectrex.cpp)
extern const game_driver driver_vectrex;
extern const game_driver driver_raaspec;
// the GP32 and the GP2X
extern const game_driver driver_gp32;
extern const game_driver driver_gp2x;
extern const game_driver driver_gp2x3;
extern const game_driver driver_gp2x4;
// the Hegener + Glaser chess computers
extern const game_driver driver_mm4;
extern const game_driver driver_mm5;
extern const game_driver driver_mm50;
extern const game_driver driver_rebel5;
extern const game_driver driver_glasgow;
extern const game_driver driver_amsterd;
extern const game_driver driver_dallas;
extern const game_driver driver_roma;
extern const game_driver driver_dallas32;
extern const game_driver driver_roma32;
extern const game_driver driver_dallas16;
// the HP48 family, the HP38G, HP39G and HP49G (drivers/hp48.cpp)
extern const game_driver driver_hp48sx;
extern const game_driver driver_hp48s;
extern const game_driver driver_hp48gx;
extern const game_driver driver_hp48g;
extern const game_driver driver_hp48gp;
extern const game_driver driver_hp38g;
extern const game_driver driver_hp39g;
extern const game_driver driver_hp49g;
// the Enterprise 64/128 family
extern const game_driver driver_ep64;
extern const game_driver driver_ep128;
extern const game_driver driver_phc64;
// the Kyocera KC-85 family and the Tandy 200
extern const game_driver driver_kc85;
extern const game_driver driver_m10;
extern const game_driver driver_trsm100;
extern const game_driver driver_tandy102;
extern const game_driver driver_pc8201a;
extern const game_driver driver_tandy200;
// the Visual 1050 (drivers/v1050.cpp)
extern const game_driver driver_v1050;
// the Xerox 820 family (drivers/xerox820.cpp)
extern const game_driver driver_xerox820;
extern const game_driver driver_xerox820ii;
extern const game_driver driver_xerox168;
// the Kaypro family (drivers/kaypro.cpp)
extern const game_driver driver_kayproii;
extern const game_driver driver_kaypro4;
extern const game_driver driver_kaypro4p88;
extern const game_driver driver_omni2;
extern const game_driver driver_kaypro2x;
extern const game_driver driver_kaypro4a;
extern const game_driver driver_kaypro10;
// the Grundy NewBrain
extern const game_driver driver_newbrain;
extern const game_driver driver_newbraie;
extern const game_driver driver_newbraia;
extern const game_driver driver_newbraim;
// the Micronique Hector family and the Interact (drivers/hec2hrp.cpp, interact.cpp)
extern const game_driver driver_hec2hrp;
extern const game_driver driver_victor;
extern const game_driver driver_hec2hr;
extern const game_driver driver_hec2hrx;
extern const game_driver driver_hec2mx80;
extern const game_driver driver_hec2mx40;
extern const game_driver driver_interact;
extern const game_driver driver_hector1;
// the Galaksija, Jupiter Ace and Homelab family (drivers/galaxy.cpp, jupiter.cpp, homelab.cpp)
extern const game_driver driver_galaxy;
extern const game_driver driver_galaxyp;
extern const game_driver driver_jupiter;
extern const game_driver driver_homelab2;
extern const game_driver driver_homelab3;
extern const game_driver driver_homelab4;
extern const game_driver driver_brailab4;
// the Epson PX-8, QX-10 and HX-20 (drivers/px8.cpp, qx10.cpp, hx20.cpp)
extern const game_driver driver_px8;
extern const game_driver driver_qx10;
extern const game_driver driver_ehx20;
// the East-German trainers and hobby computers: BCS 3, C-80, AMU 880, VCS-80 (drivers/bcs3.cpp, c80.cpp, dorwick.cpp, vcs80.cpp)
extern const game_driver driver_bcs3;
extern const game_driver driver_bcs3a;
extern const game_driver driver_bcs3b;
extern const game_driver driver_bcs3c;
extern const game_driver driver_c80;
extern const game_driver driver_amu880;
extern const game_driver driver_vcs80;
// the Dragon Beta and the Pecom 64 (drivers/dgn_beta.cpp, pecom.cpp)
extern const game_driver driver_dgnbeta;
extern const game_driver driver_pecom64;
// the Epson printers and the Exelvision computers (drivers/ex800.cpp, lx800.cpp, exelv.cpp)
extern const game_driver driver_ex800;
extern const game_driver driver_lx800;
extern const game_driver driver_exl100;
extern const game_driver driver_exeltel;
// the NEC PC Engine family and the PC-FX (drivers/pce.cpp, pcfx.cpp)
extern const game_driver driver_pce;
extern const game_driver driver_tg16;
extern const game_driver driver_sgx;
extern const game_driver driver_pcfx;
// the Epson PX-4 and PX-4+
extern const game_driver driver_px4;
extern const game_driver driver_px4p;
// the Elektronika BK family, MK-85 and MK-90 (drivers/bk.cpp, mk85.cpp, mk90.cpp)
extern const game_driver driver_bk0010;
extern const game_driver driver_bk001001;
extern const game_driver driver_bk0010fd;
extern const game_driver driver_bk0011m;
extern const game_driver driver_mk85;
extern const game_driver driver_mk90;
// the Elektor boards (drivers/ec65.cpp, junior.cpp, elekscmp.cpp, elektor.cpp)
extern const game_driver driver_ec65;
extern const game_driver driver_ec65k;
extern const game_driver driver_junior;
extern const game_driver driver_elekscmp;
extern const game_driver driver_elektor;
// the CompJU+TEr, LLC-1/2, Belvin MC and AC1 (drivers/jtc.cpp, llc.cpp, belvinmc.cpp, ac1.cpp)
extern const game_driver driver_jtc;
extern const game_driver driver_jtces88;
extern const game_driver driver_jtces23;
extern const game_driver driver_jtces40;
extern const game_driver driver_llc1;
extern const game_driver driver_llc2;
extern const game_driver driver_belvinmc;
extern const game_driver driver_ac1;
extern const game_driver driver_ac1_32;
extern const game_driver driver_ac1scch;
// the NEC PC-8001 (drivers/pc8001.cpp)
extern const game_driver driver_pc8001;
extern const game_driver driver_pc8001mk2;
// the MIT TX-0 (drivers/tx0.cpp)
extern const game_driver driver_tx0_64kw;
extern const game_driver driver_tx0_8kw;
// the DEC PDP-1 (drivers/pdp1.cpp)
extern const game_driver driver_pdp1;
// the Luxor ABC 80 (drivers/abc80.cpp)
extern const game_driver driver_abc80;
extern const game_driver driver_abc80h;
// the NEC PC-6001 family, PC-8401A/PC-8500 and PC-9801 (drivers/pc6001.cpp, pc8401a.cpp, pc98.cpp)
extern const game_driver driver_pc6001;
extern const game_driver driver_pc6001a;
extern const game_driver driver_pc6001m2;
extern const game_driver driver_pc6600;
extern const game_driver driver_pc6001sr;
extern const game_driver driver_pc6600sr;
extern const game_driver driver_pc8401a;
extern const game_driver driver_pc8500;
extern const game_driver driver_pc9801;
extern const game_driver driver_pc9821;

// the Luxor ABC 800 family (drivers/abc80x.cpp)
extern const game_driver driver_abc800m;
extern const game_driver driver_abc800c;
extern const game_driver driver_abc802;
extern const game_driver driver_abc806;
// the Odyssey 2 family and the SSEM (drivers/odyssey2.cpp, ssem.cpp)
extern const game_driver driver_odyssey2;
extern const game_driver driver_videopac;
extern const game_driver driver_g7400;
extern const game_driver driver_ssem;
// the NEC PC-8801 family (drivers/pc8801.cpp)
extern const game_driver driver_pc8001mk2sr;
extern const game_driver driver_pc8801;
extern const game_driver driver_pc8801mk2;
extern const game_driver driver_pc8801mk2sr;
extern const game_driver driver_pc8801mk2fr;
extern const game_driver driver_pc8801mk2mr;
extern const game_driver driver_pc8801mh;
extern const game_driver driver_pc8801fa;
extern const game_driver driver_pc8801ma;
extern const game_driver driver_pc8801ma2;
extern const game_driver driver_pc8801mc;
extern const game_driver driver_pc88va;
// the trainer kits KIM-1 and Micro-Professor 1, and the JR-200 (drivers/kim1.cpp, mpf1.cpp, jr200.cpp)
extern const game_driver driver_kim1;
extern const game_driver driver_mpf1;
extern const game_driver driver_mpf1b;
extern const game_driver driver_mpf1p;
extern const game_driver driver_jr200;
extern const game_driver driver_irisha;
extern const game_driver driver_mekd2;
extern const game_driver driver_wales210;
extern const game_driver driver_dator3k;
extern const game_driver driver_drwrt400;
extern const game_driver driver_drwrt200;
// the Netronics and MITS kits (drivers/exp85.cpp, elf.cpp, altair.cpp, mits680b.cpp)
extern const game_driver driver_exp85;
extern const game_driver driver_elf2;
extern const game_driver driver_al8800bt;
extern const game_driver driver_mits680b;
// the Nascom 1 and 2 and the Primo family (drivers/nascom1.cpp, primo.cpp)
extern const game_driver driver_nascom1;
extern const game_driver driver_nascom2;
extern const game_driver driver_primoa32;
extern const game_driver driver_primoa48;
extern const game_driver driver_primoa64;
extern const game_driver driver_primob32;
extern const game_driver driver_primob48;
extern const game_driver driver_primob64;
extern const game_driver driver_primoc64;
// the Nuova Elettronica Z80NE family (drivers/z80ne.cpp)
extern const game_driver driver_z80ne;
extern const game_driver driver_z80net;
extern const game_driver driver_z80netb;
extern const game_driver driver_z80netf;
// the Memotech MTX and the Mattel Aquarius (drivers/mtx.cpp, aquarius.cpp)
extern const game_driver driver_mtx512;
extern const game_driver driver_svi318;
extern const game_driver driver_svi318n;
extern const game_driver driver_svi328;
extern const game_driver driver_svi328n;
extern const game_driver driver_sv328p80;
extern const game_driver driver_sv328n80;
extern const game_driver driver_mtx500;
extern const game_driver driver_rs128;
extern const game_driver driver_aquarius;
extern const game_driver driver_aquarius_qd;

// the SNES family (drivers/snes.cpp)
extern const game_driver driver_snes;
extern const game_driver driver_snespal;
extern const game_driver driver_sfcbox;
extern const game_driver driver_snessfx;
extern const game_driver driver_snespsfx;
extern const game_driver driver_snesst;
extern const game_driver driver_snesbsx;
// the Virtual Boy (drivers/vboy.cpp)
extern const game_driver driver_vboy;
// the Game Boy Advance (drivers/gba.cpp)
extern const game_driver driver_gba;
// the Pokemon Mini
extern const game_driver driver_pokemini;
extern const game_driver driver_gamecom;
// the IBM PC family (drivers/pc.cpp)
extern const game_driver driver_ibm5150;
extern const game_driver driver_ibm5160;
extern const game_driver driver_pc;
extern const game_driver driver_pcmda;
extern const game_driver driver_pcherc;
// the IBM PC/AT family (drivers/at.cpp)
extern const game_driver driver_ibm5170;
extern const game_driver driver_ibm5170a;
extern const game_driver driver_ibm5162;
extern const game_driver driver_i8530286;
extern const game_driver driver_ec1849;
extern const game_driver driver_at;
extern const game_driver driver_neat;
extern const game_driver driver_atvga;
extern const game_driver driver_at386;
extern const game_driver driver_at486;
extern const game_driver driver_at586;
extern const game_driver driver_ficvt503;
extern const game_driver driver_megapc;
extern const game_driver driver_megapcpl;

// the PC compatibles (drivers/pc.cpp)
extern const game_driver driver_dgone;
extern const game_driver driver_bw230;
extern const game_driver driver_europc;
extern const game_driver driver_ibmpcjr;
extern const game_driver driver_t1000hx;
extern const game_driver driver_t1000sx;
extern const game_driver driver_t1000rl;
extern const game_driver driver_pc200;
extern const game_driver driver_pc20;
extern const game_driver driver_ppc512;
extern const game_driver driver_ppc640;
extern const game_driver driver_pc1512;
extern const game_driver driver_pc1512v2;
extern const game_driver driver_pc1640;
extern const game_driver driver_xtvga;
extern const game_driver driver_iskr1031;
extern const game_driver driver_iskr1030m;
extern const game_driver driver_ec1840;
extern const game_driver driver_ec1841;
extern const game_driver driver_ec1845;
extern const game_driver driver_mk88;
extern const game_driver driver_poisk1;
extern const game_driver driver_poisk2;
extern const game_driver driver_mc1702;
// the Nintendo 64 (drivers/n64.cpp)
extern const game_driver driver_n64;
// the PC/M (drivers/pcm.cpp)
extern const game_driver driver_pcm;

// the Palm PDAs on the MC68328 (drivers/palm.cpp)
extern const game_driver driver_pilot1k;
extern const game_driver driver_pilot5k;
extern const game_driver driver_palmpers;
extern const game_driver driver_palmpro;
extern const game_driver driver_palmiii;
extern const game_driver driver_palmiiic;
extern const game_driver driver_palmm100;
extern const game_driver driver_palmm130;
extern const game_driver driver_palmm505;
extern const game_driver driver_palmm515;
extern const game_driver driver_palmv;
extern const game_driver driver_palmvx;
extern const game_driver driver_visor;
extern const game_driver driver_spt1500;
extern const game_driver driver_spt1700;
extern const game_driver driver_spt1740;
// the Specialist family and the Erik (drivers/special.cpp)
extern const game_driver driver_special;
extern const game_driver driver_specialm;
extern const game_driver driver_specialp;
extern const game_driver driver_lik;
extern const game_driver driver_specimx;
extern const game_driver driver_erik;
// the Orion family (drivers/orion.cpp)
extern const game_driver driver_orion128;
extern const game_driver driver_orionms;
extern const game_driver driver_orionz80;
extern const game_driver driver_orionide;
extern const game_driver driver_orionzms;
extern const game_driver driver_orionidm;
extern const game_driver driver_orionpro;
// the Olivetti M20 family (drivers/m20.cpp)
extern const game_driver driver_m20;
extern const game_driver driver_m40;
// Ohio Scientific and Compukit, Stop Thief, Galeb and Orao (drivers/osi.cpp,
// stopthie.cpp, galeb.cpp, orao.cpp)
extern const game_driver driver_sb2m600b;
extern const game_driver driver_c1p;
extern const game_driver driver_c1pmf;
extern const game_driver driver_uk101;
extern const game_driver driver_stopthie;
extern const game_driver driver_galeb;
extern const game_driver driver_orao;
extern const game_driver driver_orao103;
// the Osborne-1 and the MikroMikko 1 (drivers/osborne1.cpp, mikromik.cpp)
extern const game_driver driver_osborne1;
extern const game_driver driver_mm1m6;
extern const game_driver driver_mm1m7;
// the Chess Champion computers (drivers/mk1.cpp, mk2.cpp, ssystem3.cpp)
extern const game_driver driver_mk1;
extern const game_driver driver_mk2;
extern const game_driver driver_ssystem3;
// the Philips CD-i (drivers/cdi.cpp)
extern const game_driver driver_cdimono1;
// the Master System family and the Game Gear (drivers/sms.cpp)
extern const game_driver driver_sg1000m3;
extern const game_driver driver_sms1;
extern const game_driver driver_sms1pal;
extern const game_driver driver_smssdisp;
extern const game_driver driver_smsj;
extern const game_driver driver_sms;
extern const game_driver driver_smspal;
extern const game_driver driver_sms2kr;
extern const game_driver driver_gamegear;
extern const game_driver driver_gamegeaj;
// the SG-1000, SC-3000 and SF-7000 family (drivers/sg1000.cpp)
extern const game_driver driver_sg1000;
extern const game_driver driver_sg1000m2;
extern const game_driver driver_sc3000;
extern const game_driver driver_sc3000h;
extern const game_driver driver_sf7000;
extern const game_driver driver_omv1000;
extern const game_driver driver_omv2000;
// the Genesis and Mega Drive family (drivers/genesis.cpp)
extern const game_driver driver_genesis;
extern const game_driver driver_gensvp;
extern const game_driver driver_megadriv;
extern const game_driver driver_megadrij;
extern const game_driver driver_pico;
extern const game_driver driver_picou;
extern const game_driver driver_picoj;
extern const game_driver driver__32x;
extern const game_driver driver_segacd;
extern const game_driver driver_megacd;
extern const game_driver driver_megacdj;
extern const game_driver driver_segacd2;
extern const game_driver driver_megacd2;
extern const game_driver driver_megacd2j;
extern const game_driver driver_laseract;
extern const game_driver driver_laseractj;
extern const game_driver driver_xeye;
extern const game_driver driver_wmega;
extern const game_driver driver_cdx;
extern const game_driver driver_multmega;
extern const game_driver driver__32x_scd;
// the Saturn family (drivers/saturn.cpp)
extern const game_driver driver_saturn;
extern const game_driver driver_saturnjp;
extern const game_driver driver_saturneu;
extern const game_driver driver_vsaturn;
extern const game_driver driver_hisaturn;
// the RM Nimbus (drivers/rmnimbus.cpp)
extern const game_driver driver_nimbus;
// the Dreamcast family (drivers/dc.cpp)
extern const game_driver driver_dcjp;
extern const game_driver driver_dc;
extern const game_driver driver_dceu;
extern const game_driver driver_dcdev;
// the Silicon Graphics IRIS 3130 and 4D/PI (drivers/sgi_ip2.cpp, sgi_ip6.cpp)
extern const game_driver driver_sgi_ip2;
extern const game_driver driver_sgi_ip6;
// the Radio-86RK family, Apogee, Mikrosha and Partner (drivers/radio86.cpp, partner.cpp)
extern const game_driver driver_radio86;
extern const game_driver driver_radio16;
extern const game_driver driver_radio4k;
extern const game_driver driver_radiorom;
extern const game_driver driver_radioram;
extern const game_driver driver_spektr01;
extern const game_driver driver_rk7007;
extern const game_driver driver_rk700716;
extern const game_driver driver_mikron2;
extern const game_driver driver_apogee;
extern const game_driver driver_mikrosha;
extern const game_driver driver_partner;
// the SAM Coupe (drivers/samcoupe.cpp)
extern const game_driver driver_samcoupe;
// the Beta, the Poly-88 and the AIM 65 (drivers/beta.cpp, poly88.cpp, aim65.cpp)
extern const game_driver driver_beta;
extern const game_driver driver_poly88;
extern const game_driver driver_poly8813;
extern const game_driver driver_aim65;
extern const game_driver driver_aim65_40;
// the Silicon Graphics Indigo (drivers/ip20.cpp)
extern const game_driver driver_ip204415;
// the Silicon Graphics Indy and Indigo2 (drivers/ip22.cpp)
extern const game_driver driver_ip225015;
extern const game_driver driver_ip224613;
extern const game_driver driver_ip244415;

// the COSMAC VIP and the Studio II family (drivers/vip.cpp, studio2.cpp)
extern const game_driver driver_vip;
extern const game_driver driver_vp111;
extern const game_driver driver_studio2;
extern const game_driver driver_visicom;
extern const game_driver driver_mpt02;
extern const game_driver driver_mpt02h;
extern const game_driver driver_mtc9016;
extern const game_driver driver_shmc1200;
extern const game_driver driver_cm1200;
extern const game_driver driver_apollo80;
// the SPC-1000, PHC-25, P2000T/P2000M and VG-5000 (drivers/spc1000.cpp, phc25.cpp, p2000t.cpp, vg5k.cpp)
extern const game_driver driver_spc1000;
extern const game_driver driver_phc25;
extern const game_driver driver_phc25j;
extern const game_driver driver_p2000t;
extern const game_driver driver_p2000m;
extern const game_driver driver_vg5k;
// the Robotron machines (drivers/z1013.cpp, z9001.cpp, rt1715.cpp, a5105.cpp, a51xx.cpp, a7150.cpp, k1003.cpp)
extern const game_driver driver_z1013;
extern const game_driver driver_z1013a2;
extern const game_driver driver_z1013k76;
extern const game_driver driver_z1013s60;
extern const game_driver driver_z1013k69;
extern const game_driver driver_z9001;
extern const game_driver driver_kc85_111;
extern const game_driver driver_kc87_10;
extern const game_driver driver_kc87_11;
extern const game_driver driver_kc87_20;
extern const game_driver driver_kc87_21;
extern const game_driver driver_rt1715;
extern const game_driver driver_rt1715w;
extern const game_driver driver_a5105;
extern const game_driver driver_a5120;
extern const game_driver driver_a5130;
extern const game_driver driver_a7150;
extern const game_driver driver_k1003;
// the Sharp X68000 family (drivers/x68k.cpp)
extern const game_driver driver_x68000;
extern const game_driver driver_x68kxvi;
extern const game_driver driver_x68030;
// the KC 85 family (drivers/kc.cpp)
extern const game_driver driver_kc85_2;
extern const game_driver driver_kc85_3;
extern const game_driver driver_kc85_4;
extern const game_driver driver_kc85_4d;
extern const game_driver driver_kc85_5;
// the LC-80 family, Poly-880 and MC-80 (drivers/lc80.cpp, poly880.cpp, mc80.cpp)
extern const game_driver driver_lc80;
extern const game_driver driver_lc80_2;
extern const game_driver driver_sc80;
extern const game_driver driver_poly880;
extern const game_driver driver_mc8020;
extern const game_driver driver_mc8030;
// the Sharp X1, X1Ck and X1turbo (drivers/x1.cpp)
extern const game_driver driver_x1;
extern const game_driver driver_x1ck;
extern const game_driver driver_x1turbo;
extern const game_driver driver_x1turbo40;
// the Sony PlayStation (drivers/psx.cpp)
extern const game_driver driver_psj;
extern const game_driver driver_pse;
extern const game_driver driver_psu;
extern const game_driver driver_psa;
// the Sony PocketStation (drivers/pockstat.cpp)
extern const game_driver driver_pockstat;
// the TRS-80 Model I, III and 4 and compatibles (drivers/trs80.cpp)
extern const game_driver driver_trs80;
extern const game_driver driver_trs80l2;
extern const game_driver driver_radionic;
extern const game_driver driver_sys80;
extern const game_driver driver_lnw80;
extern const game_driver driver_trs80m3;
extern const game_driver driver_trs80m4;
extern const game_driver driver_trs80m4p;
extern const game_driver driver_ht1080z;
extern const game_driver driver_ht1080z2;
extern const game_driver driver_ht108064;
// the Texas Instruments Z80 graphing calculators (drivers/ti85.cpp)
extern const game_driver driver_ti81;
extern const game_driver driver_ti85;
extern const game_driver driver_ti82;
extern const game_driver driver_ti81v2;
extern const game_driver driver_ti83;
extern const game_driver driver_ti86;
extern const game_driver driver_ti73;
extern const game_driver driver_ti83p;
extern const game_driver driver_ti83pse;
extern const game_driver driver_ti84pse;
// the VTech Laser 110-310 and VZ-200/300 (drivers/vtech1.cpp)
extern const game_driver driver_laser110;
extern const game_driver driver_las110de;
extern const game_driver driver_laser200;
extern const game_driver driver_vz200de;
extern const game_driver driver_fellow;
extern const game_driver driver_tx8000;
extern const game_driver driver_laser210;
extern const game_driver driver_las210de;
extern const game_driver driver_vz200;
extern const game_driver driver_laser310;
extern const game_driver driver_vz300;
extern const game_driver driver_laser310h;
// the VTech CreatiVision (drivers/crvision.cpp) and Socrates (drivers/socrates.cpp)
extern const game_driver driver_crvision;
extern const game_driver driver_fnvision;
extern const game_driver driver_crvisioj;
extern const game_driver driver_wizzard;
extern const game_driver driver_rameses;
extern const game_driver driver_vz2000;
extern const game_driver driver_crvisio2;
extern const game_driver driver_socrates;
extern const game_driver driver_socratfc;
// the VTech Laser 350, 500 and 700 (drivers/vtech2.cpp)
extern const game_driver driver_laser350;
extern const game_driver driver_laser500;
extern const game_driver driver_laser700;
// the Sharp MZ-700/800/1500, MZ-80 and MZ-2500 (drivers/mz700.cpp, mz80.cpp, mz2500.cpp)
extern const game_driver driver_mz700;
extern const game_driver driver_mz700j;
extern const game_driver driver_mz800;
extern const game_driver driver_mz1500;
extern const game_driver driver_mz80kj;
extern const game_driver driver_mz80k;
extern const game_driver driver_mz80a;
extern const game_driver driver_mz80b;
extern const game_driver driver_mz2500;
extern const game_driver driver_pc1245;
extern const game_driver driver_pc1250;
extern const game_driver driver_pc1251;
extern const game_driver driver_pc1255;
extern const game_driver driver_trs80pc3;
extern const game_driver driver_pc1260;
extern const game_driver driver_pc1261;
extern const game_driver driver_pc1350;
extern const game_driver driver_pc1401;
extern const game_driver driver_pc1402;
extern const game_driver driver_pc1403;
extern const game_driver driver_pc1403h;
extern const game_driver driver_pce220;
extern const game_driver driver_tutor;
extern const game_driver driver_ti99_4;
extern const game_driver driver_ti99_4e;
extern const game_driver driver_ti99_4a;
extern const game_driver driver_ti99_4ae;
extern const game_driver driver_ti99_4ev;
extern const game_driver driver_ti99_8;
extern const game_driver driver_ti99_8e;
extern const game_driver driver_ti99_4p;
extern const game_driver driver_ti990_10;
extern const game_driver driver_ti990_4;
extern const game_driver driver_990189;
extern const game_driver driver_990189v;
extern const game_driver driver_ti99_224;
extern const game_driver driver_ti99_232;
extern const game_driver driver_geneve;
extern const game_driver driver_genmod;
extern const game_driver driver_vii;
extern const game_driver driver_vsmile;
extern const game_driver driver_batman;
// the Color Computers, the Dragons and the CP400 (drivers/coco.cpp)
extern const game_driver driver_coco;
extern const game_driver driver_cocoe;
extern const game_driver driver_coco2;
extern const game_driver driver_coco2b;
extern const game_driver driver_coco3;
extern const game_driver driver_coco3p;
extern const game_driver driver_coco3h;
extern const game_driver driver_dragon32;
extern const game_driver driver_dragon64;
extern const game_driver driver_d64plus;
extern const game_driver driver_tanodr64;
extern const game_driver driver_dgnalpha;
extern const game_driver driver_cp400;
// the Videoton TVC 64, Aamber Pegasus, Elwro 800 Junior and Pyldin-601 (drivers/tvc.cpp, pegasus.cpp, elwro800.cpp, pyldin.cpp)
extern const game_driver driver_tvc64;
extern const game_driver driver_tvc64p;
extern const game_driver driver_tvc64pru;
extern const game_driver driver_pegasus;
extern const game_driver driver_pegasusm;
extern const game_driver driver_elwro800;
extern const game_driver driver_pyl601;
extern const game_driver driver_pyl601a;
// the skeleton Z80 chess computers and the UTS-20
extern const game_driver driver_sc1;
extern const game_driver driver_sc2;
extern const game_driver driver_chessmst;
extern const game_driver driver_uts20;
// the Votrax speech units and the PreComputer 2000, begun
extern const game_driver driver_votrtnt;
extern const game_driver driver_votrpss;
extern const game_driver driver_pc2000;
// boards begun: CPU, memory map and a blank screen
extern const game_driver driver_d6809;
extern const game_driver driver_sys2900;
extern const game_driver driver_iq151;
extern const game_driver driver_beehive;
extern const game_driver driver_unior;
extern const game_driver driver_sol20;
extern const game_driver driver_next;
extern const game_driver driver_nextnt;
extern const game_driver driver_nexttrb;
extern const game_driver driver_plan80;
extern const game_driver driver_pro80;
extern const game_driver driver_indiana;
extern const game_driver driver_unistar;
extern const game_driver driver_qtsbc;
extern const game_driver driver_msbc1;
extern const game_driver driver_sbc6510;
extern const game_driver driver_codata;
extern const game_driver driver_pv9234;
extern const game_driver driver_dm7000;
extern const game_driver driver_dm5620;
extern const game_driver driver_dm500;
extern const game_driver driver_hr16;
extern const game_driver driver_hr16b;
extern const game_driver driver_sr16;
extern const game_driver driver_cd2650;
extern const game_driver driver_pipbug;
extern const game_driver driver_instruct;
extern const game_driver driver_dolphin;
extern const game_driver driver_chaos;
extern const game_driver driver_z80dev;
// trainer kits with LED and LCD displays
extern const game_driver driver_bob85;
extern const game_driver driver_mmd1;
extern const game_driver driver_mmd2;
extern const game_driver driver_mk14;
extern const game_driver driver_amico2k;
extern const game_driver driver_micronic;
// boards on the generic terminal and the teleprinter
extern const game_driver driver_pimps;
extern const game_driver driver_sage2;
extern const game_driver driver_zexall;
extern const game_driver driver_horizon;
extern const game_driver driver_horizsd;
extern const game_driver driver_vector1;
extern const game_driver driver_tricep;
extern const game_driver driver_vector4;
extern const game_driver driver_dual68;
extern const game_driver driver_swtpc;
extern const game_driver driver_md2;
extern const game_driver driver_md3;
extern const game_driver driver_ht68k;
extern const game_driver driver_mod8;
// speech units: the Talking Chess Challenger and the Realvoice PC
extern const game_driver driver_vcc;
extern const game_driver driver_rvoicepc;
// the 4004 machines, COSMICOS, ETI-660 and FileStore (drivers/busicom.cpp, 4004clk.cpp, cosmicos.cpp, eti660.cpp, e01.cpp)
extern const game_driver driver_busicom;
extern const game_driver driver_4004clk;
extern const game_driver driver_cosmicos;
extern const game_driver driver_eti660;
extern const game_driver driver_e01;
extern const game_driver driver_e01s;
extern const game_driver driver_fk1;
extern const game_driver driver_kontiki;
extern const game_driver driver_tiki100;
extern const game_driver driver_pp01;
extern const game_driver driver_supracan;
// the Tatung Einstein and the Sord M5 (drivers/einstein.cpp, sord.cpp)
extern const game_driver driver_sordm5;
extern const game_driver driver_srdm5fd5;
extern const game_driver driver_einstein;
extern const game_driver driver_einstei2;
extern const game_driver driver_einst256;
extern const game_driver driver_svision;
extern const game_driver driver_ngp;
extern const game_driver driver_ngpc;
extern const game_driver driver_svisions;
extern const game_driver driver_svisionp;
extern const game_driver driver_svisionn;
extern const game_driver driver_tvlinkp;
// the Neo-Geo AES and CD (drivers/ng_aes.cpp)
extern const game_driver driver_aes;
extern const game_driver driver_neocd;
extern const game_driver driver_neocdz;
extern const game_driver driver_vidbrain;
// the Synertek SYM-1 (drivers/sym1.cpp)
extern const game_driver driver_sym1;
// the Microtan 65 (drivers/microtan.cpp)
extern const game_driver driver_microtan;
// the Oric family (drivers/oric.cpp)
extern const game_driver driver_oric1;
extern const game_driver driver_orica;
extern const game_driver driver_prav8d;
extern const game_driver driver_prav8dd;
extern const game_driver driver_telstrat;
// the Tesla Ondra, TEC-1, SAPI-1 and PMI-80 (drivers/ondra.cpp, tec1.cpp, sapi1.cpp, pmi80.cpp)
extern const game_driver driver_ondrat;
extern const game_driver driver_ondrax;
extern const game_driver driver_tec1;
extern const game_driver driver_sapi1;
extern const game_driver driver_sapizps2;
extern const game_driver driver_sapizps3;
extern const game_driver driver_pmi80;
// the MC-10 and the Alice (drivers/mc10.cpp)
extern const game_driver driver_mc10;
extern const game_driver driver_alice;
// the TRS-80 Model II and 16 (drivers/trs80m2.cpp)
extern const game_driver driver_trs80m2;
extern const game_driver driver_trs80m16;
// the Tandy 2000 (drivers/tandy2k.cpp)
extern const game_driver driver_tandy2k;
extern const game_driver driver_tandy2khd;

const game_driver *const driver_list[] =
{
	// ZX Spectrum 48K and its clones (drivers/spectrum.cpp)
	&driver_spectrum,
	&driver_spec80k,
	&driver_specide,
	&driver_inves,
	&driver_tk90x,
	&driver_tk95,
	&driver_hc85,
	&driver_hc88,
	&driver_hc90,
	&driver_hc91,
	&driver_cobra,
	&driver_cobra80,
	&driver_cip01,
	&driver_cip03,
	&driver_jet,
	&driver_dgama87,
	&driver_dgama88,
	&driver_dgama89,
	&driver_didakt90,
	&driver_didakm91,
	&driver_didaktk,
	&driver_didakm93,
	&driver_mistrum,
	&driver_blitz,
	&driver_byte,
	&driver_orizon,
	&driver_quorum48,
	&driver_magic6,
	&driver_compani1,
	&driver_spektrbk,
	&driver_zvezda,
	// the ZX80, the ZX81 and their clones (drivers/zx.cpp)
	&driver_zx80,
	&driver_zx81,
	&driver_ts1000,
	&driver_ts1500,
	&driver_tk85,
	&driver_ringo470,
	&driver_pc8300,
	&driver_pow3000,
	&driver_lambda,
	&driver_zx97,
	// ZX Spectrum 128 and +2 (drivers/zx128.cpp)
	&driver_spec128,
	&driver_specpls2,
	&driver_hc128,
	&driver_hc2000,
	// ZX Spectrum +2A and +3 (drivers/specpls3.cpp)
	&driver_specpl2a,
	&driver_specpls3,
	&driver_specpl3e,
	&driver_sp3e8bit,
	&driver_sp3eata,
	&driver_sp3ezcf,
	// the Timex machines (drivers/timex.cpp)
	&driver_tc2048,
	&driver_ts2068,
	&driver_uk2086,
	// the Pentagon and ATM (drivers/pentagon.cpp)
	&driver_pentagon,
	&driver_pent1024,
	&driver_atm,
	&driver_atmtb2,
	// the Scorpion ZS-256 family (drivers/scorpion.cpp)
	&driver_scorpion,
	&driver_profi,
	&driver_kay1024,
	&driver_quorum,
	&driver_bestzx,
	// the Game Boy family and the MegaDuck (drivers/gb.cpp)
	&driver_gameboy,
	&driver_supergb,
	&driver_gbpocket,
	&driver_gblight,
	&driver_gbcolor,
	&driver_megaduck,
	// the WonderSwan and WonderSwan Color (drivers/wswan.cpp)
	&driver_wswan,
	&driver_wscolor,
	// the NES, Famicom and their disk systems (drivers/nes.cpp)
	&driver_nes,
	&driver_nespal,
	&driver_famicom,
	&driver_famitwin,
	&driver_m82,
	&driver_drpcjr,
	&driver_dendy,
	// the Arcadia 2001 and its clones (drivers/arcadia.cpp)
	&driver_arcadia,
	&driver_advsnha,
	&driver_bndarc,
	&driver_tccosmos,
	&driver_hanihac,
	&driver_hmg2650,
	&driver_ixl2000,
	&driver_lvision,
	&driver_leonardo,
	&driver_tvg2000,
	&driver_telefevr,
	&driver_tunixha,
	&driver_intmpt03,
	&driver_dynavisn,
	&driver_ekusera,
	&driver_itmcmtp3,
	&driver_poppympt,
	&driver_prestige,
	&driver_rowtrn2k,
	&driver_soundic,
	&driver_tempest3,
	&driver_tbbympt3,
	&driver_tryomvgc,
	&driver_ormatu,
	&driver_intervsn,
	&driver_sheenhvc,
	&driver_plldium,
	&driver_mratlus,
	&driver_polyvcg,
	&driver_trakcvg,
	&driver_orbituvi,
	&driver_vdmaster,
	// the APF M-1000 and Imagination Machine (drivers/apf.cpp)
	&driver_apfimag,
	&driver_apfm1000,
	// the Atari 2600 (drivers/a2600.cpp)
	&driver_a2600,
	&driver_a2600p,
	// the Atari 7800 (drivers/a7800.cpp)
	&driver_a7800,
	&driver_a7800p,
	// the Bally Astrocade (drivers/astrocde.cpp)
	&driver_astrocde,
	&driver_astrocdw,
	// the Casio PV-1000 (drivers/pv1000.cpp)
	&driver_pv1000,
	// the Atari Lynx (drivers/lynx.cpp)
	&driver_lynx,
	&driver_lynx2,
	// the Sinclair QL and its relatives (drivers/ql.cpp)
	&driver_ql,
	&driver_ql_us,
	&driver_ql_es,
	&driver_ql_fr,
	&driver_ql_de,
	&driver_ql_it,
	&driver_ql_se,
	&driver_ql_dk,
	&driver_ql_gr,
	&driver_tonto,
	&driver_megaopd,
	// the Apricot PC and Xi (drivers/apricot.cpp)
	&driver_apricot,
	&driver_apricotxi,
	// the Apricot F1, F10 and Portable (drivers/apricotf.cpp)
	&driver_aprif1,
	&driver_aprif10,
	&driver_aprifp,
	// the Victor 9000 (drivers/victor9k.cpp)
	&driver_victor9k,
	// the Bashkiria-2M and its ROM-disk model (drivers/b2m.cpp)
	&driver_b2m,
	&driver_b2mrom,
	// the Bondwell 2 (drivers/bw2.cpp)
	&driver_bw2,
	// the Bondwell 12 and 14 (drivers/bw12.cpp)
	&driver_bw12,
	&driver_bw14,
	// the Apple I (drivers/apple1.cpp)
	&driver_apple1,
	// the Lisa, Lisa 2, Lisa 2/10 and Macintosh XL (drivers/lisa.cpp)
	&driver_lisa,
	&driver_lisa2,
	&driver_lisa210,
	&driver_macxl,
	// the Apple ][ family and its clones (drivers/apple2.cpp)
	&driver_apple2,
	&driver_apple2p,
	&driver_prav82,
	&driver_prav8m,
	&driver_apple2jp,
	&driver_ace100,
	&driver_apple2e,
	&driver_mprof3,
	&driver_apple2ee,
	&driver_apple2ep,
	&driver_apple2c,
	&driver_prav8c,
	&driver_las3000,
	&driver_laser128,
	&driver_las128ex,
	&driver_apple2c0,
	&driver_apple2c3,
	&driver_apple2c4,
	&driver_apple2cp,
	&driver_ivelultr,
	&driver_agat7,
	&driver_agat9,
	&driver_apple3,
	// the Apple IIgs (drivers/apple2gs.cpp)
	&driver_apple2gs,
	&driver_apple2gsr3p,
	&driver_apple2gsr3lp,
	&driver_apple2gsr1,
	&driver_apple2gsr0,
	// the BBC Micro and the Master (drivers/bbc.cpp)
	&driver_bbca,
	&driver_bbcb,
	&driver_bbcbp,
	&driver_bbcbp128,
	&driver_bbcm,
	// the Atari 400/800, XL/XE, XEGS and 5200 (drivers/atari.cpp)
	&driver_a400,
	&driver_a400pal,
	&driver_a800,
	&driver_a800pal,
	&driver_a1200xl,
	&driver_a600xl,
	&driver_a800xl,
	&driver_a800xlp,
	&driver_a65xe,
	&driver_a65xea,
	&driver_a130xe,
	&driver_a800xe,
	&driver_xegs,
	&driver_a5200,
	// the Acorn Electron (drivers/electron.cpp)
	&driver_electron,
	// the Microbee family (drivers/mbee.cpp)
	&driver_mbee,
	&driver_mbeeic,
	&driver_mbeepc,
	&driver_mbeepc85,
	&driver_mbeeppc,
	&driver_mbee56,
	&driver_mbee64,
	// the Camputers Lynx (drivers/camplynx.cpp)
	&driver_lynx48k,
	&driver_lynx96k,
	&driver_lynx128k,
	// the Commodore 64 family (drivers/c64.cpp)
	&driver_max,
	&driver_c64,
	&driver_c64pal,
	&driver_c64jpn,
	&driver_vic64s,
	&driver_c64swe,
	&driver_pet64,
	&driver_cbm4064,
	&driver_edu64,
	&driver_sx64,
	&driver_vip64,
	&driver_dx64,
	&driver_c64c,
	&driver_c64cpal,
	&driver_c64g,
	&driver_c64gs,
	&driver_c64dtv,
	// the Acorn Atom and the Atom with its EPROM box (drivers/atom.cpp)
	&driver_atom,
	&driver_atomeb,
	// the Acorn System 1 (drivers/acrnsys1.cpp)
	&driver_acrnsys1,
	// the Canon X-07, the Swyft and the Canon Cat (drivers/cat.cpp)
	&driver_x07,
	&driver_swyft,
	&driver_cat,
	// the APEXC (drivers/apexc.cpp)
	&driver_apexc,
	// the Amiga 1000, the Amiga 500 and the CDTV (drivers/amiga.cpp)
	&driver_a1000n,
	&driver_a1000p,
	&driver_a500n,
	&driver_a500p,
	&driver_cdtv,
	&driver_a3000,
	&driver_a1200n,
	&driver_a1200p,
	&driver_cd32,
	// the Bridge Companion (drivers/bbcbc.cpp)
	&driver_bbcbc,
	// the Cambridge Z88 (drivers/z88.cpp)
	&driver_z88,
	// the Archimedes 310 (drivers/a310.cpp)
	&driver_a310,
	// the 3DO Interactive Multiplayer (drivers/3do.cpp)
	&driver_3do,
	&driver_3do_pal,
	// the CPS Changer (drivers/cpschngr.cpp)
	&driver_sfach,
	&driver_sfzch,
	&driver_sfzbch,
	&driver_wofch,
	// the Atari Jaguar and Jaguar CD (drivers/jaguar.cpp)
	&driver_jaguar,
	&driver_jaguarcd,
	// the Pippin (drivers/pippin.cpp)
	&driver_pippin,
	// the BeBox Dual603-66 and Dual603-133 (drivers/bebox.cpp)
	&driver_bebox,
	&driver_bebox2,
	// the Acorn 6809 (drivers/a6809.cpp)
	&driver_a6809,
	// the Amstrad CPC family, the KC Compact, the Aleste 520EX and the GX4000 (drivers/amstrad.cpp)
	&driver_cpc464,
	&driver_cpc664,
	&driver_cpc6128,
	&driver_cpc6128f,
	&driver_cpc6128s,
	&driver_cpc464p,
	&driver_cpc6128p,
	&driver_gx4000,
	&driver_kccomp,
	&driver_al520ex,
	// the Atari ST family (drivers/atarist.cpp)
	&driver_atarist,
	&driver_megast,
	&driver_atariste,
	&driver_stbook,
	&driver_megaste,
	// the Macintosh family (drivers/mac.cpp)
	&driver_mac128k,
	&driver_mac512k,
	&driver_mac512ke,
	&driver_macplus,
	&driver_macse,
	&driver_macsefd,
	&driver_macii,
	&driver_mac2fdhd,
	&driver_maciix,
	&driver_macprtb,
	&driver_macse30,
	&driver_maciicx,
	&driver_maciici,
	&driver_macclasc,
	&driver_maclc,
	&driver_maciisi,
	&driver_macpb100,
	&driver_macclas2,
	&driver_maclc2,
	&driver_maclc3,
	&driver_pmac6100,
	// the Amstrad PCW 8256 family (drivers/pcw.cpp)
	&driver_pcw8256,
	&driver_pcw8512,
	&driver_pcw9256,
	&driver_pcw9512,
	&driver_pcw10,
	// the Amstrad PCW16 (drivers/pcw16.cpp)
	&driver_pcw16,
	// the Amstrad NC100, NC150 and NC200 (drivers/nc.cpp)
	&driver_nc100,
	&driver_nc150,
	&driver_nc200,
	// the PenPad PDA 600 (drivers/pda600.cpp)
	&driver_pda600,
	// the MSX1, MSX2 and MSX2+ machines (drivers/msx.cpp)
	&driver_msx,
	&driver_ax170,
	&driver_canonv10,
	&driver_canonv20,
	&driver_gsfc200,
	&driver_jvchc7gb,
	&driver_mlf80,
	&driver_mlfx1,
	&driver_nms801,
	&driver_piopx7,
	&driver_mpc100,
	&driver_hb10p,
	&driver_hb20p,
	&driver_hb201p,
	&driver_hb501p,
	&driver_hb55d,
	&driver_hb55p,
	&driver_hb75d,
	&driver_hb75p,
	&driver_svi728,
	&driver_svi738,
	&driver_svi738sw,
	&driver_tadpc200,
	&driver_tadpc20a,
	&driver_hx10,
	&driver_hx10s,
	&driver_hx20,
	&driver_cx5m,
	&driver_cx5m128,
	&driver_cx5m2,
	&driver_yis303,
	&driver_yis503,
	&driver_yis503ii,
	&driver_y503iir,
	&driver_y503iir2,
	&driver_yis503m,
	&driver_yc64,
	&driver_bruc100,
	&driver_vg8000,
	&driver_vg8010,
	&driver_vg8010f,
	&driver_vg802000,
	&driver_vg802020,
	&driver_dpc100,
	&driver_dpc180,
	&driver_dpc200,
	&driver_expert10,
	&driver_expert11,
	&driver_expert13,
	&driver_expertdp,
	&driver_expertpl,
	&driver_cf1200,
	&driver_cf2000,
	&driver_cf2700,
	&driver_cf3000,
	&driver_cf3300,
	&driver_fs1300,
	&driver_fs4000,
	&driver_hb201,
	&driver_hotbit11,
	&driver_hotbit12,
	&driver_hotbi13b,
	&driver_hotbi13p,
	&driver_msx2,
	&driver_ax350,
	&driver_ax370,
	&driver_expert20,
	&driver_nms8220,
	&driver_nms8220a,
	&driver_vg8230,
	&driver_vg8235,
	&driver_vg8235f,
	&driver_vg8240,
	&driver_nms8245,
	&driver_nms8245f,
	&driver_nms8250,
	&driver_nms8255,
	&driver_nms8280,
	&driver_nms8280g,
	&driver_hbf9p,
	&driver_hbf9s,
	&driver_hbf500p,
	&driver_hbf700d,
	&driver_hbf700f,
	&driver_hbf700p,
	&driver_hbf700s,
	&driver_hbg900ap,
	&driver_hbg900p,
	&driver_hotbit20,
	&driver_tpc310,
	&driver_hx23,
	&driver_hx23f,
	&driver_cx7m,
	&driver_cx7m128,
	&driver_fs5500,
	&driver_fs4500,
	&driver_fs4700,
	&driver_fs5000,
	&driver_fs4600,
	&driver_fsa1,
	&driver_fsa1a,
	&driver_fsa1mk2,
	&driver_fsa1f,
	&driver_fsa1fm,
	&driver_hbf500,
	&driver_hbf900,
	&driver_hbf900a,
	&driver_hbf1,
	&driver_hbf12,
	&driver_hbf1xd,
	&driver_hbf1xdm2,
	&driver_phc23,
	&driver_cpc300,
	&driver_cpc300e,
	&driver_cpc400,
	&driver_cpc400s,
	&driver_msx2p,
	&driver_fsa1fx,
	&driver_fsa1wx,
	&driver_fsa1wxa,
	&driver_fsa1wsx,
	&driver_hbf1xdj,
	&driver_hbf1xv,
	&driver_phc70fd,
	&driver_phc70fd2,
	&driver_phc35j,
	// the Lviv, the Vector-06C family and the UKNC (drivers/lviv.cpp, vector06.cpp, uknc.cpp)
	&driver_lviv,
	&driver_vector06,
	&driver_vec1200,
	&driver_pk6128c,
	&driver_uknc,
	// Commodore C16 family
	&driver_c16,
	&driver_c16c,
	&driver_c16v,
	&driver_c16hun,
	&driver_c116,
	&driver_c116c,
	&driver_c116v,
	&driver_plus4,
	&driver_plus4c,
	&driver_plus4v,
	&driver_c232,
	&driver_c264,
	&driver_c364,
	&driver_c16sid,
	&driver_plus4sid,
	// Commodore PET/CBM
	&driver_pet2001,
	&driver_pet2001n,
	&driver_pet2001b,
	&driver_cbm30,
	&driver_cbm30b,
	&driver_cbm30nor,
	&driver_pet40on,
	&driver_pet40ob,
	&driver_cbm40o,
	&driver_cbm40ob,
	&driver_pet80,
	&driver_cbm80,
	&driver_cbm80ger,
	&driver_cbm80hun,
	&driver_cbm80swe,
	&driver_pet40b,
	&driver_pet40n,
	&driver_cbm40b,
	&driver_cbm40n,
	&driver_superpet,
	&driver_sp9000,
	&driver_mmf9000s,
	&driver_cbm8296,
	&driver_cbm8296d,
	// the Corvus Concept (drivers/concept.cpp)
	&driver_concept,
	// the PK8020 Korvet, PK8000, UT-88 and Mikro-80 families (drivers/pk8020.cpp, pk8000.cpp, ut88.cpp, mikro80.cpp)
	&driver_korvet,
	&driver_neiva,
	&driver_kontur,
	&driver_vesta,
	&driver_hobby,
	&driver_pk8002,
	&driver_ut88mini,
	&driver_ut88,
	&driver_mikro80,
	&driver_radio99,
	// COMX 35 (drivers/comx35.cpp)
	&driver_comx35p,
	&driver_comx35n,
	// Commodore VIC-20, CBM-II and LCD
	&driver_vic1001,
	&driver_vic20,
	&driver_vic20p,
	&driver_vic20s,
	&driver_b500,
	&driver_b128,
	&driver_b256,
	&driver_cbm610,
	&driver_cbm620,
	&driver_cbm620hu,
	&driver_b128hp,
	&driver_b256hp,
	&driver_cbm710,
	&driver_cbm720,
	&driver_cbm720se,
	&driver_bx256hp,
	&driver_p500,
	&driver_clcd,
	// the ColecoVision, its clones and the Adam (drivers/coleco.cpp, drivers/adam.cpp)
	&driver_coleco,
	&driver_colecoa,
	&driver_colecob,
	&driver_czz50,
	&driver_dina,
	&driver_prsarcde,
	&driver_adam,
	// the Commodore 128 family (drivers/c128.cpp)
	&driver_c128,
	&driver_c128cr,
	&driver_c128sfi,
	&driver_c128fino,
	&driver_c128fra,
	&driver_c128ger,
	&driver_c128nor,
	&driver_c128dpr,
	&driver_c128d,
	&driver_c128dcr,
	&driver_c128drde,
	&driver_c128drit,
	&driver_c128drsw,
	&driver_c128d81,
	// the Commodore 65 and 64DX prototypes (drivers/c65.cpp)
	&driver_c65,
	&driver_c64dx,
	// PROF-80 with the GRIP card, PROF-180X and the CCS boards (drivers/prof80.cpp, prof180x.cpp,
	// ccs2422.cpp, ccs2810.cpp)
	&driver_prof80,
	&driver_prof80g21,
	&driver_prof80g25,
	&driver_prof80g26,
	&driver_prof80g31,
	&driver_prof80g562,
	&driver_prof180x,
	&driver_ccs2422,
	&driver_ccs2810,
	// the Cybiko handhelds, the MC-1000 and the CGC 7900 (drivers/cybiko.cpp, mc1000.cpp, cgc7900.cpp)
	&driver_cybikov1,
	&driver_cybikov2,
	&driver_cybikoxt,
	&driver_mc1000,
	&driver_cgc7900,
	// the VC 4000 family, the Game Master and the PasoGo (drivers/vc4000.cpp, gmaster.cpp, pasogo.cpp)
	&driver_vc4000,
	&driver_spc4000,
	&driver_cx3000tc,
	&driver_tvc4000,
	&driver_1292apvs,
	&driver_1392apvs,
	&driver_mpu1000,
	&driver_mpu2000,
	&driver_pp1292,
	&driver_pp1392,
	&driver_f1392,
	&driver_fforce2,
	&driver_hmg1292,
	&driver_hmg1392,
	&driver_lnsy1392,
	&driver_vc6000,
	&driver_database,
	&driver_wvmdtbse,
	&driver_rwtrntcs,
	&driver_telngtcs,
	&driver_krvnjvtv,
	&driver_oc2000,
	&driver_mpt05,
	&driver_gmaster,
	&driver_pasogo,
	// the Channel F and its clones, the Adventure Vision, the Super Cassette Vision and the Game Pocket Computer
	// (drivers/channelf.cpp, advision.cpp, scv.cpp, gamepock.cpp)
	&driver_channelf,
	&driver_sabavdpl,
	&driver_luxorves,
	&driver_channlf2,
	&driver_sabavpl2,
	&driver_luxorvec,
	&driver_itttelma,
	&driver_ingtelma,
	&driver_advision,
	&driver_scv,
	&driver_scv_pal,
	&driver_gamepock,
	// the Intellivision and its Keyboard Component (drivers/intv.cpp)
	&driver_intv,
	&driver_intvsrs,
	&driver_intvkbd,
	// the DECtalk DTC-01 and the Ensoniq ESQ-1 (drivers/dectalk.cpp, esq1.cpp)
	&driver_dectalk,
	&driver_esq1,
	// the Colour Genie and the Super-80 family (drivers/cgenie.cpp, super80.cpp)
	&driver_cgenie,
	&driver_cgenienz,
	&driver_super80,
	&driver_super80d,
	&driver_super80e,
	&driver_super80m,
	&driver_super80r,
	&driver_super80v,
	// the FM Towns, Marty and Car Marty (drivers/fmtowns.cpp)
	&driver_fmtowns,
	&driver_fmtownsa,
	&driver_fmtmarty,
	&driver_carmarty,
	// the Fujitsu FM-7 family (drivers/fm7.cpp)
	&driver_fm7,
	&driver_fm77av,
	&driver_fm7740sx,
	// the Exidy Sorcerer (drivers/exidy.cpp)
	&driver_exidy,
	&driver_exidyd,
	// the DAI Personal Computer (drivers/dai.cpp)
	&driver_dai,
	// the DEC VT100 family, the later DEC terminals and the MC7105 (drivers/vt100.cpp, vt220.cpp, vt320.cpp,
	// vt520.cpp, vk100.cpp, vt240.cpp)
	&driver_vt100,
	&driver_vt100wp,
	&driver_vt101,
	&driver_vt102,
	&driver_vt103,
	&driver_vt105,
	&driver_vt110,
	&driver_vt125,
	&driver_vt131,
	&driver_vt180,
	&driver_vt220,
	&driver_vt320,
	&driver_vt520,
	&driver_vk100,
	&driver_mc7105,
	// the Digital Microsystems boards and the ZRT-80 terminal (drivers/zsbc3.cpp, dms5000.cpp, dms86.cpp, zrt80.cpp)
	&driver_zsbc3,
	&driver_dms5000,
	&driver_dms86,
	&driver_zrt80,
	// the Craft AVR board (drivers/craft.cpp)
	&driver_craft,
	// the Heathkit ET-3400, H8, H19 and H89 (drivers/et3400.cpp, h8.cpp, h19.cpp, h89.cpp)
	&driver_et3400,
	&driver_h8,
	&driver_h19,
	&driver_h89,
	// the HP 16500b and the Intel boards (drivers/hp16500.cpp, sdk86.cpp, basic52.cpp, sdk85.cpp, isbc.cpp, ipb.cpp, ipc.cpp, ipds.cpp)
	&driver_hp16500b,
	&driver_sdk86,
	&driver_basic52,
	&driver_basic31,
	&driver_sdk85,
	&driver_rpc86,
	&driver_isbc86,
	&driver_isbc286,
	&driver_isbc2861,
	&driver_ipb,
	&driver_ipc,
	&driver_ipds,
	// the Thomson TO7, T9000, TO7/70, MO5 and MO5E (drivers/thomson.cpp)
	&driver_to7,
	&driver_t9000,
	&driver_to770,
	&driver_to770a,
	&driver_mo5,
	&driver_mo5e,
	// the Thomson TO8 generation (drivers/thomson2.cpp)
	&driver_to8,
	&driver_to9,
	&driver_to8d,
	&driver_to9p,
	&driver_mo6,
	&driver_pro128,
	&driver_mo5nr,
	// the Vectrex and the Spectrum I+ (drivers/vectrex.cpp)
	&driver_vectrex,
	&driver_raaspec,
	// the GP32 and the GP2X (drivers/gp32.cpp, gp2x.cpp)
	&driver_gp32,
	&driver_gp2x,
	&driver_gp2x3,
	&driver_gp2x4,
	// the Hegener + Glaser chess computers (drivers/mephisto.cpp, glasgow.cpp)
	&driver_mm4,
	&driver_mm5,
	&driver_mm50,
	&driver_rebel5,
	&driver_glasgow,
	&driver_amsterd,
	&driver_dallas,
	&driver_roma,
	&driver_dallas32,
	&driver_roma32,
	&driver_dallas16,
	// the HP48 family, the HP38G, HP39G and HP49G (drivers/hp48.cpp)
	&driver_hp48sx,
	&driver_hp48s,
	&driver_hp48gx,
	&driver_hp48g,
	&driver_hp48gp,
	&driver_hp38g,
	&driver_hp39g,
	&driver_hp49g,
	// the Enterprise 64/128 family (drivers/enterp.cpp)
	&driver_ep64,
	&driver_ep128,
	&driver_phc64,
	// the Kyocera KC-85 family and the Tandy 200 (drivers/kyocera.cpp)
	&driver_kc85,
	&driver_m10,
	&driver_trsm100,
	&driver_tandy102,
	&driver_pc8201a,
	&driver_tandy200,
	// the Kaypro family (drivers/kaypro.cpp)
	&driver_kayproii,
	&driver_kaypro4,
	&driver_kaypro4p88,
	&driver_omni2,
	&driver_kaypro2x,
	&driver_kaypro4a,
	&driver_kaypro10,
	// the Grundy NewBrain (drivers/newbrain.cpp)
	&driver_newbrain,
	&driver_newbraie,
	&driver_newbraia,
	&driver_newbraim,
	// the Micronique Hector family and the Interact (drivers/hec2hrp.cpp, interact.cpp)
	&driver_hec2hrp,
	&driver_victor,
	&driver_hec2hr,
	&driver_hec2hrx,
	&driver_hec2mx80,
	&driver_hec2mx40,
	&driver_interact,
	&driver_hector1,
	// the Galaksija, Jupiter Ace and Homelab family (drivers/galaxy.cpp, jupiter.cpp, homelab.cpp)
	&driver_galaxy,
	&driver_galaxyp,
	&driver_jupiter,
	&driver_homelab2,
	&driver_homelab3,
	&driver_homelab4,
	&driver_brailab4,
	// the Epson PX-8, QX-10 and HX-20 (drivers/px8.cpp, qx10.cpp, hx20.cpp)
	&driver_px8,
	&driver_qx10,
	&driver_ehx20,
	// the East-German trainers and hobby computers: BCS 3, C-80, AMU 880, VCS-80 (drivers/bcs3.cpp, c80.cpp, dorwick.cpp, vcs80.cpp)
	&driver_bcs3,
	&driver_bcs3a,
	&driver_bcs3b,
	&driver_bcs3c,
	&driver_c80,
	&driver_amu880,
	&driver_vcs80,
	// the Dragon Beta and the Pecom 64 (drivers/dgn_beta.cpp, pecom.cpp)
	&driver_dgnbeta,
	&driver_pecom64,
	// the Epson printers and the Exelvision computers (drivers/ex800.cpp, lx800.cpp, exelv.cpp)
	&driver_ex800,
	&driver_lx800,
	&driver_exl100,
	&driver_exeltel,
	// the NEC PC Engine family and the PC-FX (drivers/pce.cpp, pcfx.cpp)
	&driver_pce,
	&driver_tg16,
	&driver_sgx,
	&driver_pcfx,
	// the Epson PX-4 and PX-4+ (drivers/px4.cpp)
	&driver_px4,
	&driver_px4p,
	// the Elektronika BK family, MK-85 and MK-90 (drivers/bk.cpp, mk85.cpp, mk90.cpp)
	&driver_bk0010,
	&driver_bk001001,
	&driver_bk0010fd,
	&driver_bk0011m,
	&driver_mk85,
	&driver_mk90,
	// the Elektor boards (drivers/ec65.cpp, junior.cpp, elekscmp.cpp, elektor.cpp)
	&driver_ec65,
	&driver_ec65k,
	&driver_junior,
	&driver_elekscmp,
	&driver_elektor,
	// the CompJU+TEr, LLC-1/2, Belvin MC and AC1 (drivers/jtc.cpp, llc.cpp, belvinmc.cpp, ac1.cpp)
	&driver_jtc,
	&driver_jtces88,
	&driver_jtces23,
	&driver_jtces40,
	&driver_llc1,
	&driver_llc2,
	&driver_belvinmc,
	&driver_ac1,
	&driver_ac1_32,
	&driver_ac1scch,
	// the NEC PC-8001 (drivers/pc8001.cpp)
	&driver_pc8001,
	&driver_pc8001mk2,
	// the MIT TX-0 (drivers/tx0.cpp)
	&driver_tx0_64kw,
	&driver_tx0_8kw,
	// the DEC PDP-1 (drivers/pdp1.cpp)
	&driver_pdp1,
	// the Luxor ABC 80 (drivers/abc80.cpp)
	&driver_abc80,
	&driver_abc80h,
	// the NEC PC-6001 family, PC-8401A/PC-8500 and PC-9801 (drivers/pc6001.cpp, pc8401a.cpp, pc98.cpp)
	&driver_pc6001,
	&driver_pc6001a,
	&driver_pc6001m2,
	&driver_pc6600,
	&driver_pc6001sr,
	&driver_pc6600sr,
	&driver_pc8401a,
	&driver_pc8500,
	&driver_pc9801,
	&driver_pc9821,
	// the Luxor ABC 800 family (drivers/abc80x.cpp)
	&driver_abc800m,
	&driver_abc800c,
	&driver_abc802,
	&driver_abc806,
	// the Odyssey 2 family and the SSEM (drivers/odyssey2.cpp, ssem.cpp)
	&driver_odyssey2,
	&driver_videopac,
	&driver_g7400,
	&driver_ssem,
	// the NEC PC-8801 family (drivers/pc8801.cpp)
	&driver_pc8001mk2sr,
	&driver_pc8801,
	&driver_pc8801mk2,
	&driver_pc8801mk2sr,
	&driver_pc8801mk2fr,
	&driver_pc8801mk2mr,
	&driver_pc8801mh,
	&driver_pc8801fa,
	&driver_pc8801ma,
	&driver_pc8801ma2,
	&driver_pc8801mc,
	&driver_pc88va,
	// the trainer kits KIM-1 and Micro-Professor 1, and the JR-200 (drivers/kim1.cpp, mpf1.cpp, jr200.cpp)
	&driver_kim1,
	&driver_mpf1,
	&driver_mpf1b,
	&driver_mpf1p,
	&driver_jr200,
	// the Irisha, the MEK6800D2 and the Nakajima word processors (drivers/irisha.cpp, mekd2.cpp, nakajies.cpp)
	&driver_irisha,
	&driver_mekd2,
	&driver_wales210,
	&driver_dator3k,
	&driver_drwrt400,
	&driver_drwrt200,
	// the Netronics and MITS kits (drivers/exp85.cpp, elf.cpp, altair.cpp, mits680b.cpp)
	&driver_exp85,
	&driver_elf2,
	&driver_al8800bt,
	&driver_mits680b,
	// the Nascom 1 and 2 and the Primo family (drivers/nascom1.cpp, primo.cpp)
	&driver_nascom1,
	&driver_nascom2,
	&driver_primoa32,
	&driver_primoa48,
	&driver_primoa64,
	&driver_primob32,
	&driver_primob48,
	&driver_primob64,
	&driver_primoc64,
	// the Nuova Elettronica Z80NE family (drivers/z80ne.cpp)
	&driver_z80ne,
	&driver_z80net,
	&driver_z80netb,
	&driver_z80netf,
	// the Memotech MTX and the Mattel Aquarius (drivers/mtx.cpp, aquarius.cpp)
	&driver_mtx512,
	&driver_svi318,
	&driver_svi318n,
	&driver_svi328,
	&driver_svi328n,
	&driver_sv328p80,
	&driver_sv328n80,
	&driver_mtx500,
	&driver_rs128,
	&driver_aquarius,
	&driver_aquarius_qd,
	// the SNES family (drivers/snes.cpp)
	&driver_snes,
	&driver_snespal,
	&driver_sfcbox,
	&driver_snessfx,
	&driver_snespsfx,
	&driver_snesst,
	&driver_snesbsx,
	// the Virtual Boy (drivers/vboy.cpp)
	&driver_vboy,
	// the Game Boy Advance (drivers/gba.cpp)
	&driver_gba,
	// the Pokemon Mini (drivers/pokemini.cpp)
	&driver_pokemini,
	// the Game.com (drivers/gamecom.cpp)
	&driver_gamecom,
	// the IBM PC family (drivers/pc.cpp)
	&driver_ibm5150,
	&driver_ibm5160,
	&driver_pc,
	&driver_pcmda,
	&driver_pcherc,
	// the IBM PC/AT family (drivers/at.cpp)
	&driver_ibm5170,
	&driver_ibm5170a,
	&driver_ibm5162,
	&driver_i8530286,
	&driver_ec1849,
	&driver_at,
	&driver_neat,
	&driver_atvga,
	&driver_at386,
	&driver_at486,
	&driver_at586,
	&driver_ficvt503,
	&driver_megapc,
	&driver_megapcpl,
	// the PC compatibles (drivers/pc.cpp)
	&driver_dgone,
	&driver_bw230,
	&driver_europc,
	&driver_ibmpcjr,
	&driver_t1000hx,
	&driver_t1000sx,
	&driver_t1000rl,
	&driver_pc200,
	&driver_pc20,
	&driver_ppc512,
	&driver_ppc640,
	&driver_pc1512,
	&driver_pc1512v2,
	&driver_pc1640,
	&driver_xtvga,
	&driver_iskr1031,
	&driver_iskr1030m,
	&driver_ec1840,
	&driver_ec1841,
	&driver_ec1845,
	&driver_mk88,
	&driver_poisk1,
	&driver_poisk2,
	&driver_mc1702,
	// the Nintendo 64 (drivers/n64.cpp)
	&driver_n64,
	// the PC/M (drivers/pcm.cpp)
	&driver_pcm,
	// the Palm PDAs on the MC68328 (drivers/palm.cpp)
	&driver_pilot1k,
	&driver_pilot5k,
	&driver_palmpers,
	&driver_palmpro,
	&driver_palmiii,
	&driver_palmiiic,
	&driver_palmm100,
	&driver_palmm130,
	&driver_palmm505,
	&driver_palmm515,
	&driver_palmv,
	&driver_palmvx,
	&driver_visor,
	&driver_spt1500,
	&driver_spt1700,
	&driver_spt1740,
	// the Specialist family and the Erik (drivers/special.cpp)
	&driver_special,
	&driver_specialm,
	&driver_specialp,
	&driver_lik,
	&driver_specimx,
	&driver_erik,
	// the Orion family (drivers/orion.cpp)
	&driver_orion128,
	&driver_orionms,
	&driver_orionz80,
	&driver_orionide,
	&driver_orionzms,
	&driver_orionidm,
	&driver_orionpro,
	// the Olivetti M20 family (drivers/m20.cpp)
	&driver_m20,
	&driver_m40,
	// Ohio Scientific and Compukit, Stop Thief, Galeb and Orao (drivers/osi.cpp,
	// stopthie.cpp, galeb.cpp, orao.cpp)
	&driver_sb2m600b,
	&driver_c1p,
	&driver_c1pmf,
	&driver_uk101,
	&driver_stopthie,
	&driver_galeb,
	&driver_orao,
	&driver_orao103,
	// the Osborne-1 and the MikroMikko 1 (drivers/osborne1.cpp, mikromik.cpp)
	&driver_osborne1,
	&driver_mm1m6,
	&driver_mm1m7,
	// the Chess Champion computers (drivers/mk1.cpp, mk2.cpp, ssystem3.cpp)
	&driver_mk1,
	&driver_mk2,
	&driver_ssystem3,
	// the Philips CD-i (drivers/cdi.cpp)
	&driver_cdimono1,
	// the Master System family and the Game Gear (drivers/sms.cpp)
	&driver_sg1000m3,
	&driver_sms1,
	&driver_sms1pal,
	&driver_smssdisp,
	&driver_smsj,
	&driver_sms,
	&driver_smspal,
	&driver_sms2kr,
	&driver_gamegear,
	&driver_gamegeaj,
	// the SG-1000, SC-3000 and SF-7000 family (drivers/sg1000.cpp)
	&driver_sg1000,
	&driver_sg1000m2,
	&driver_sc3000,
	&driver_sc3000h,
	&driver_sf7000,
	&driver_omv1000,
	&driver_omv2000,
	// the Genesis and Mega Drive family (drivers/genesis.cpp)
	&driver_genesis,
	&driver_gensvp,
	&driver_megadriv,
	&driver_megadrij,
	&driver_pico,
	&driver_picou,
	&driver_picoj,
	&driver__32x,
	&driver_segacd,
	&driver_megacd,
	&driver_megacdj,
	&driver_segacd2,
	&driver_megacd2,
	&driver_megacd2j,
	&driver_laseract,
	&driver_laseractj,
	&driver_xeye,
	&driver_wmega,
	&driver_cdx,
	&driver_multmega,
	&driver__32x_scd,
	// the Saturn family (drivers/saturn.cpp)
	&driver_saturn,
	&driver_saturnjp,
	&driver_saturneu,
	&driver_vsaturn,
	&driver_hisaturn,
	// the RM Nimbus (drivers/rmnimbus.cpp)
	&driver_nimbus,
	// the Dreamcast family (drivers/dc.cpp)
	&driver_dcjp,
	&driver_dc,
	&driver_dceu,
	&driver_dcdev,
	// the Silicon Graphics IRIS 3130 and 4D/PI (drivers/sgi_ip2.cpp, sgi_ip6.cpp)
	&driver_sgi_ip2,
	&driver_sgi_ip6,
	// the Radio-86RK family, Apogee, Mikrosha and Partner (drivers/radio86.cpp, partner.cpp)
	&driver_radio86,
	&driver_radio16,
	&driver_radio4k,
	&driver_radiorom,
	&driver_radioram,
	&driver_spektr01,
	&driver_rk7007,
	&driver_rk700716,
	&driver_mikron2,
	&driver_apogee,
	&driver_mikrosha,
	&driver_partner,
	// the SAM Coupe (drivers/samcoupe.cpp)
	&driver_samcoupe,
	// the Beta, the Poly-88 and the AIM 65 (drivers/beta.cpp, poly88.cpp, aim65.cpp)
	&driver_beta,
	&driver_poly88,
	&driver_poly8813,
	&driver_aim65,
	&driver_aim65_40,
	// the Silicon Graphics Indigo (drivers/ip20.cpp)
	&driver_ip204415,
	// the Silicon Graphics Indy and Indigo2 (drivers/ip22.cpp)
	&driver_ip225015,
	&driver_ip224613,
	&driver_ip244415,
	// the COSMAC VIP and the Studio II family (drivers/vip.cpp, studio2.cpp)
	&driver_vip,
	&driver_vp111,
	&driver_studio2,
	&driver_visicom,
	&driver_mpt02,
	&driver_mpt02h,
	&driver_mtc9016,
	&driver_shmc1200,
	&driver_cm1200,
	&driver_apollo80,
	// the SPC-1000, PHC-25, P2000T/P2000M and VG-5000 (drivers/spc1000.cpp, phc25.cpp, p2000t.cpp, vg5k.cpp)
	&driver_spc1000,
	&driver_phc25,
	&driver_phc25j,
	&driver_p2000t,
	&driver_p2000m,
	&driver_vg5k,
	// the Robotron machines (drivers/z1013.cpp, z9001.cpp, rt1715.cpp, a5105.cpp, a51xx.cpp, a7150.cpp, k1003.cpp)
	&driver_z1013,
	&driver_z1013a2,
	&driver_z1013k76,
	&driver_z1013s60,
	&driver_z1013k69,
	&driver_z9001,
	&driver_kc85_111,
	&driver_kc87_10,
	&driver_kc87_11,
	&driver_kc87_20,
	&driver_kc87_21,
	&driver_rt1715,
	&driver_rt1715w,
	&driver_a5105,
	&driver_a5120,
	&driver_a5130,
	&driver_a7150,
	&driver_k1003,
	// the Sharp X68000 family (drivers/x68k.cpp)
	&driver_x68000,
	&driver_x68kxvi,
	&driver_x68030,
	// the KC 85 family (drivers/kc.cpp)
	&driver_kc85_2,
	&driver_kc85_3,
	&driver_kc85_4,
	&driver_kc85_4d,
	&driver_kc85_5,
	// the LC-80 family, Poly-880 and MC-80 (drivers/lc80.cpp, poly880.cpp, mc80.cpp)
	&driver_lc80,
	&driver_lc80_2,
	&driver_sc80,
	&driver_poly880,
	&driver_mc8020,
	&driver_mc8030,
	// the Sharp X1, X1Ck and X1turbo (drivers/x1.cpp)
	&driver_x1,
	&driver_x1ck,
	&driver_x1turbo,
	&driver_x1turbo40,
	// the Sony PlayStation (drivers/psx.cpp)
	&driver_psj,
	&driver_pse,
	&driver_psu,
	&driver_psa,
	// the Sony PocketStation (drivers/pockstat.cpp)
	&driver_pockstat,
	// the TRS-80 Model I, III and 4 and compatibles (drivers/trs80.cpp)
	&driver_trs80,
	&driver_trs80l2,
	&driver_radionic,
	&driver_sys80,
	&driver_lnw80,
	&driver_trs80m3,
	&driver_trs80m4,
	&driver_trs80m4p,
	&driver_ht1080z,
	&driver_ht1080z2,
	&driver_ht108064,
	// the Texas Instruments Z80 graphing calculators (drivers/ti85.cpp)
	&driver_ti81,
	&driver_ti85,
	&driver_ti82,
	&driver_ti81v2,
	&driver_ti83,
	&driver_ti86,
	&driver_ti73,
	&driver_ti83p,
	&driver_ti83pse,
	&driver_ti84pse,
	// the VTech Laser 110-310 and VZ-200/300 (drivers/vtech1.cpp)
	&driver_laser110,
	&driver_las110de,
	&driver_laser200,
	&driver_vz200de,
	&driver_fellow,
	&driver_tx8000,
	&driver_laser210,
	&driver_las210de,
	&driver_vz200,
	&driver_laser310,
	&driver_vz300,
	&driver_laser310h,
	// the VTech CreatiVision (drivers/crvision.cpp) and Socrates (drivers/socrates.cpp)
	&driver_crvision,
	&driver_fnvision,
	&driver_crvisioj,
	&driver_wizzard,
	&driver_rameses,
	&driver_vz2000,
	&driver_crvisio2,
	&driver_socrates,
	&driver_socratfc,
	// the VTech Laser 350, 500 and 700 (drivers/vtech2.cpp)
	&driver_laser350,
	&driver_laser500,
	&driver_laser700,
	// the Sharp MZ-700/800/1500, MZ-80 and MZ-2500 (drivers/mz700.cpp, mz80.cpp, mz2500.cpp)
	&driver_mz700,
	&driver_mz700j,
	&driver_mz800,
	&driver_mz1500,
	&driver_mz80kj,
	&driver_mz80k,
	&driver_mz80a,
	&driver_mz80b,
	&driver_mz2500,
	// the Sharp pocket computers and the PC-E220 (drivers/pocketc.cpp, pce220.cpp)
	&driver_pc1245,
	&driver_pc1250,
	&driver_pc1251,
	&driver_pc1255,
	&driver_trs80pc3,
	&driver_pc1260,
	&driver_pc1261,
	&driver_pc1350,
	&driver_pc1401,
	&driver_pc1402,
	&driver_pc1403,
	&driver_pc1403h,
	&driver_pce220,
	// the Tomy Tutor (drivers/tutor.cpp)
	&driver_tutor,
	// the TI-99/4, 4A, 99/8 and SGCPU (drivers/ti99_4x.cpp, ti99_8.cpp, ti99_4p.cpp)
	&driver_ti99_4,
	&driver_ti99_4e,
	&driver_ti99_4a,
	&driver_ti99_4ae,
	&driver_ti99_4ev,
	&driver_ti99_8,
	&driver_ti99_8e,
	&driver_ti99_4p,
	// the TI Model 990/10 and 990/4 (drivers/ti990.cpp)
	&driver_ti990_10,
	&driver_ti990_4,
	// the TM 990/189 University Board (drivers/tm990189.cpp)
	&driver_990189,
	&driver_990189v,
	// the TI-99/2 (drivers/ti99_2.cpp)
	&driver_ti99_224,
	&driver_ti99_232,
	// the Geneve 9640 (drivers/geneve.cpp)
	&driver_geneve,
	&driver_genmod,
	// the XOR S-100-12, the P8000 boards and the NANOS (drivers/xor100.cpp, p8000.cpp, nanos.cpp)
	&driver_xor100,
	&driver_p8000,
	&driver_p8000_16,
	&driver_nanos,
	// the Vii, the V-Smile and The Batman (drivers/vii.cpp)
	&driver_vii,
	&driver_vsmile,
	&driver_batman,
	// the Color Computers, the Dragons and the CP400 (drivers/coco.cpp)
	&driver_coco,
	&driver_cocoe,
	&driver_coco2,
	&driver_coco2b,
	&driver_coco3,
	&driver_coco3p,
	&driver_coco3h,
	&driver_dragon32,
	&driver_dragon64,
	&driver_d64plus,
	&driver_tanodr64,
	&driver_dgnalpha,
	&driver_cp400,
	// the Videoton TVC 64, Aamber Pegasus, Elwro 800 Junior and Pyldin-601 (drivers/tvc.cpp, pegasus.cpp, elwro800.cpp, pyldin.cpp)
	&driver_tvc64,
	&driver_tvc64p,
	&driver_tvc64pru,
	&driver_pegasus,
	&driver_pegasusm,
	&driver_elwro800,
	&driver_pyl601,
	&driver_pyl601a,
	// the skeleton Z80 chess computers and the UTS-20 (drivers/sc1.cpp, sc2.cpp, chessmst.cpp, univac.cpp)
	&driver_sc1,
	&driver_sc2,
	&driver_chessmst,
	&driver_uts20,
	// the Votrax speech units and the PreComputer 2000, begun (drivers/votrtnt.cpp, votrpss.cpp, pc2000.cpp)
	&driver_votrtnt,
	&driver_votrpss,
	&driver_pc2000,
	// boards begun: CPU, memory map and a blank screen (drivers/d6809.cpp, sys2900.cpp, iq151.cpp, beehive.cpp, unior.cpp, sol20.cpp, next.cpp, plan80.cpp, pro80.cpp, indiana.cpp, unistar.cpp, qtsbc.cpp, msbc1.cpp, sbc6510.cpp, codata.cpp, pv9234.cpp, dm7000.cpp, hr16.cpp, cd2650.cpp, pipbug.cpp, instruct.cpp, dolphin.cpp, chaos.cpp, z80dev.cpp)
	&driver_d6809,
	&driver_sys2900,
	&driver_iq151,
	&driver_beehive,
	&driver_unior,
	&driver_sol20,
	&driver_next,
	&driver_nextnt,
	&driver_nexttrb,
	&driver_plan80,
	&driver_pro80,
	&driver_indiana,
	&driver_unistar,
	&driver_qtsbc,
	&driver_msbc1,
	&driver_sbc6510,
	&driver_codata,
	&driver_pv9234,
	&driver_dm7000,
	&driver_dm5620,
	&driver_dm500,
	&driver_hr16,
	&driver_hr16b,
	&driver_sr16,
	&driver_cd2650,
	&driver_pipbug,
	&driver_instruct,
	&driver_dolphin,
	&driver_chaos,
	&driver_z80dev,
	// trainer kits with LED and LCD displays (drivers/bob85.cpp, mmd1.cpp, mk14.cpp, amico2k.cpp, micronic.cpp)
	&driver_bob85,
	&driver_mmd1,
	&driver_mmd2,
	&driver_mk14,
	&driver_amico2k,
	&driver_micronic,
	// boards on the generic terminal and the teleprinter (drivers/pimps.cpp, sage2.cpp, zexall.cpp, horizon.cpp, tricep.cpp, vector4.cpp, dual68.cpp, swtpc.cpp, microdec.cpp, ht68k.cpp, mod8.cpp)
	&driver_pimps,
	&driver_sage2,
	&driver_zexall,
	&driver_horizon,
	&driver_horizsd,
	&driver_vector1,
	&driver_tricep,
	&driver_vector4,
	&driver_dual68,
	&driver_swtpc,
	&driver_md2,
	&driver_md3,
	&driver_ht68k,
	&driver_mod8,
	// speech units: the Talking Chess Challenger and the Realvoice PC (drivers/vcc.cpp, rvoicepc.cpp)
	&driver_vcc,
	&driver_rvoicepc,
	// the Visual 1050 (drivers/v1050.cpp)
	&driver_v1050,
	// the Xerox 820, 820-II and 16/8 (drivers/xerox820.cpp)
	&driver_xerox820,
	&driver_xerox820ii,
	&driver_xerox168,
	// the 4004 machines, COSMICOS, ETI-660 and FileStore (drivers/busicom.cpp, 4004clk.cpp, cosmicos.cpp, eti660.cpp, e01.cpp)
	&driver_busicom,
	&driver_4004clk,
	&driver_cosmicos,
	&driver_eti660,
	&driver_e01,
	&driver_e01s,
	// the FK-1, the Tiki-100 and the PP-01 (drivers/fk1.cpp, tiki100.cpp, pp01.cpp)
	&driver_fk1,
	&driver_kontiki,
	&driver_tiki100,
	&driver_pp01,
	// the Super A'Can and the VideoBrain (drivers/supracan.cpp, vidbrain.cpp)
	&driver_supracan,
	&driver_vidbrain,
	// the Synertek SYM-1 (drivers/sym1.cpp)
	&driver_sym1,
	// the Microtan 65 (drivers/microtan.cpp)
	&driver_microtan,
	// the Oric family (drivers/oric.cpp)
	&driver_oric1,
	&driver_orica,
	&driver_prav8d,
	&driver_prav8dd,
	&driver_telstrat,
	// the Neo Geo Pocket and Pocket Color (drivers/ngp.cpp)
	&driver_ngp,
	&driver_ngpc,
	// the Supervision and its TV Link variants (drivers/svision.cpp)
	&driver_svision,
	&driver_svisions,
	&driver_svisionp,
	&driver_svisionn,
	&driver_tvlinkp,
	// the Neo-Geo AES and CD (drivers/ng_aes.cpp)
	&driver_aes,
	&driver_neocd,
	&driver_neocdz,
	// the Tesla Ondra, TEC-1, SAPI-1 and PMI-80 (drivers/ondra.cpp, tec1.cpp, sapi1.cpp, pmi80.cpp)
	&driver_ondrat,
	&driver_ondrax,
	&driver_tec1,
	&driver_sapi1,
	&driver_sapizps2,
	&driver_sapizps3,
	&driver_pmi80,
	// the Tatung Einstein and the Sord M5 (drivers/einstein.cpp, sord.cpp)
	&driver_einstein,
	&driver_einstei2,
	&driver_einst256,
	&driver_sordm5,
	&driver_srdm5fd5,
	// the PMD-85 family (drivers/pmd85.cpp)
	&driver_pmd851,
	&driver_pmd852,
	&driver_pmd852a,
	&driver_pmd852b,
	&driver_pmd853,
	&driver_alfa,
	&driver_mato,
	&driver_c2717,
	&driver_c2717pmd,
	// the ComQuest Plus and the Sun-1 (drivers/comquest.cpp, sun1.cpp)
	&driver_comquest,
	&driver_sun1,
	// the Telmac 1800, 2000 and OSCOM machines (drivers/tmc1800.cpp)
	&driver_tmc1800,
	&driver_osc1000b,
	&driver_tmc2000,
	&driver_oscnano,
	// the Telmac 2000E (drivers/tmc2000e.cpp)
	&driver_tmc2000e,
	// the Telenova Compis (drivers/compis.cpp)
	&driver_compis,
	&driver_compis2,
	// the Telmac TMC-600 (drivers/tmc600.cpp)
	&driver_tmc600s1,
	&driver_tmc600s2,
	// the MC-10 and the Alice (drivers/mc10.cpp)
	&driver_mc10,
	&driver_alice,
	// the TRS-80 Model II and 16 (drivers/trs80m2.cpp)
	&driver_trs80m2,
	&driver_trs80m16,
	// the Tandy 2000 (drivers/tandy2k.cpp)
	&driver_tandy2k,
	&driver_tandy2khd,
	// the TI-89 and TI-92 family (drivers/ti89.cpp)
	&driver_ti89,
	&driver_ti92,
	&driver_ti92p,
	&driver_v200,
	&driver_ti89t,
	// the Avigo 100 (drivers/avigo.cpp)
	&driver_avigo,
	nullptr
};
