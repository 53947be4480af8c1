// Target pads that own their flags, grouped by level in the order their door cue reads them.
//
//   PAD(class, FLAGS(flag...), entry...)  // door cue that reads the class's flags
//
// FLAGS declares the class-wide flags of the class, one per animation parameter it drives.
// ON(tag, flag) drives the bool parameter named like the flag and raises (on entry) and
// lowers (on exit) that flag; ON_AS(tag, "parameter", flag) is the same for a flag whose
// name differs from its parameter. Entries are compared in the order given. Every line
// stamps out a class of that name: a duplicate fails to compile.

PAD(box1targget,         FLAGS(m_open, m_open2),                  ON_AS("box1", "open", m_open), ON_AS("box2", "open2", m_open2))  // sounddoorsleeve3
PAD(box2targget,         FLAGS(open2, open),                      ON("box2", open2), ON("box1", open))  // sounddoorsleeve3
PAD(sercle1targget,      FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorsleeve3
PAD(sercle2targget,      FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorsleeve3
PAD(tringle1target,      FLAGS(open, open2),                      ON("trangle1", open), ON("trangle2", open2))  // sounddoorsleeve3
PAD(tringle2target,      FLAGS(open, open2),                      ON("trangle1", open), ON("trangle2", open2))  // sounddoorsleeve3
PAD(donat1targget,       FLAGS(open, open2),                      ON("donat1", open), ON("donat2", open2))  // sounddoorsleeve3
PAD(donat2targget,       FLAGS(open, open2),                      ON("donat1", open), ON("donat2", open2))  // sounddoorsleeve3
PAD(triggerbox,          FLAGS(open3),                            ON("box1", open3))  // sounddoorslelvl4, sounddoorslelvl5
PAD(triggerdonat1,       FLAGS(open, open2),                      ON("donat1", open), ON("donat2", open2))  // sounddoorslelvl4
PAD(triggerdonat2,       FLAGS(open, open2),                      ON("donat1", open), ON("donat2", open2))  // sounddoorslelvl4
PAD(triggersricel,       FLAGS(open2),                            ON("sricle1", open2))  // sounddoorslelvl4
PAD(triggerstar,         FLAGS(open),                             ON("star1", open))  // sounddoorslelvl4
PAD(triggertrangel,      FLAGS(open, open2, open3),               ON("trangle1", open), ON("sricle1", open2), ON("box1", open3))  // sounddoorslelvl4
PAD(triggerboxx1,        FLAGS(open, open3),                      ON("box1", open), ON("box2", open3))  // sounddoorslelvl5
PAD(triggerboxx2,        FLAGS(open, open3),                      ON("box1", open), ON("box2", open3))  // sounddoorslelvl5
PAD(triggerstar1,        FLAGS(open),                             ON("star1", open))  // sounddoorslelvl5
PAD(triggersricle1,      FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl5
PAD(triggerdonatt,       FLAGS(open),                             ON("donat1", open))  // sounddoorslelvl5
PAD(triggertranglee2,    FLAGS(open2, open4),                     ON("trangle1", open2), ON("trangle2", open4))  // sounddoorslelvl5
PAD(triggertranglee1,    FLAGS(open2, open4),                     ON("trangle1", open2), ON("trangle2", open4))  // sounddoorslelvl5
PAD(unlockprisonlvl5,    FLAGS(open, open2, open3, open4),        ON("box1", open), ON("box2", open2), ON("trangle1", open3), ON("trangle2", open4))  // sounddoorslelvl5
PAD(triggrsricle1,       FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl6
PAD(triggrsricle2,       FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl6
PAD(triggrstar,          FLAGS(open),                             ON("star1", open))  // sounddoorslelvl6
PAD(triggldonat,         FLAGS(open),                             ON("donat1", open))  // sounddoorslelvl6
PAD(triggertrangl1,      FLAGS(open, open2),                      ON("trangle1", open), ON("trangle2", open2))  // sounddoorslelvl6
PAD(triggertrangl2,      FLAGS(open, open2),                      ON("trangle1", open), ON("trangle2", open2))  // sounddoorslelvl6
PAD(triggerddonat1,      FLAGS(open, open2),                      ON("donat1", open), ON("donat2", open2))  // sounddoorslelvl7
PAD(triggerddonat2,      FLAGS(open, open2),                      ON("donat1", open), ON("donat2", open2))  // sounddoorslelvl7
PAD(triggersstar,        FLAGS(open),                             ON("star1", open))  // sounddoorslelvl7
PAD(triggerttrangle,     FLAGS(open),                             ON("trangle1", open))  // sounddoorslelvl7
PAD(triggerbbox,         FLAGS(open),                             ON("box1", open))  // sounddoorslelvl7
PAD(triggeerssricle,     FLAGS(open),                             ON("sricle1", open))  // sounddoorslelvl7
PAD(trigerersreicle1,    FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl8
PAD(trigerersreicle2,    FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl8
PAD(trigerertrangle,     FLAGS(open),                             ON("trangle1", open))  // sounddoorslelvl8
PAD(triggererbox,        FLAGS(open),                             ON("box1", open))  // sounddoorslelvl8
PAD(triggererdonat,      FLAGS(open),                             ON("donat1", open))  // sounddoorslelvl8
PAD(triggerssricl1,      FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl9
PAD(triggerssricl2,      FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl9
PAD(triggerssstar,       FLAGS(open),                             ON("star1", open))  // sounddoorslelvl9
PAD(triggertttrangle,    FLAGS(open3),                            ON("trangle1", open3))  // sounddoorslelvl9
PAD(triggerddonat,       FLAGS(open),                             ON("donat1", open))  // sounddoorslelvl9
PAD(triggerbbox2,        FLAGS(open2, open),                      ON("box2", open2), ON("box1", open))  // sounddoorslelvl9
PAD(triggerbbox1,        FLAGS(open),                             ON("box1", open))  // sounddoorslelvl9
PAD(trigersricletrangle, FLAGS(open, open2, open3),               ON("sricle1", open), ON("sricle2", open2), ON("trangle1", open3))  // sounddoorslelvl9
PAD(ttrrriiggrsricle1,   FLAGS(open3, open4),                     ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl10
PAD(ttrrriiggrsricle2,   FLAGS(open3, open4),                     ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl10
PAD(triiggerrbox1,       FLAGS(open, open2),                      ON("box1", open), ON("box2", open2))  // sounddoorslelvl10
PAD(trigggerrtrangle1,   FLAGS(open5, open6),                     ON("trangle1", open5), ON("trangle2", open6))  // sounddoorslelvl10
PAD(trigggerrstar1,      FLAGS(open),                             ON("star1", open))  // sounddoorslelvl10
PAD(trigggerrstar2,      FLAGS(open),                             ON("star2", open))  // sounddoorslelvl10
PAD(trigggerrstar3,      FLAGS(open),                             ON("star3", open))  // sounddoorslelvl10
PAD(trigggerrstar4,      FLAGS(open),                             ON("star4", open))  // sounddoorslelvl10
PAD(trigerboxsricle,     FLAGS(open, open2, open3, open4),        ON("box1", open), ON("box2", open2), ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl10
PAD(triiggerrbox2,       FLAGS(open, open5, open6),               ON("star1", open), ON("star2", open), ON("star3", open), ON("star4", open), ON("trangle1", open5), ON("trangle2", open6))  // sounddoorslelvl10
PAD(trigggerrtrangle2,   FLAGS(open5, open6, open3, open4),       ON("trangle1", open5), ON("trangle2", open6), ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl10
PAD(trrrigeersricle1,    FLAGS(open3),                            ON("sricle1", open3))  // sounddoorslelvl11
PAD(trigertrangledoor,   FLAGS(open, open2, open3),               ON("trangle1", open), ON("trangle2", open2), ON("trangle3", open3))  // sounddoorslelvl11
PAD(trrrigeerbox1,       FLAGS(open, open2),                      ON("box1", open), ON("box2", open2))  // sounddoorslelvl11
PAD(trrrigeerstar1,      FLAGS(open4, open5),                     ON("star1", open4), ON("star2", open5))  // sounddoorslelvl11
PAD(trriigerrtrangle2,   FLAGS(open, open2, open3),               ON("trangle1", open), ON("trangle2", open2), ON("trangle3", open3))  // sounddoorslelvl11
PAD(trriigerrtrangle1,   FLAGS(open, open2, open3),               ON("trangle1", open), ON("trangle2", open2), ON("trangle3", open3))  // sounddoorslelvl11
PAD(trrrigeerbox2,       FLAGS(open, open2, open3),               ON("box1", open), ON("box2", open2), ON("sricle1", open3))  // sounddoorslelvl11
PAD(trrrigeerstar2,      FLAGS(open, open2, open3, open4, open5), ON("trangle1", open), ON("trangle2", open2), ON("trangle3", open3), ON("star1", open4), ON("star2", open5))  // sounddoorslelvl11
PAD(treggerrtrangle2,    FLAGS(open, open2),                      ON("trangle1", open), ON("trangle2", open2))  // sounddoorslelvl12
PAD(treggerrtrangle1,    FLAGS(open, open2),                      ON("trangle1", open), ON("trangle2", open2))  // sounddoorslelvl12
PAD(treggerrstar1,       FLAGS(open),                             ON("star1", open))  // sounddoorslelvl12
PAD(treggerrsricle1,     FLAGS(open3),                            ON("sricle1", open3))  // sounddoorslelvl12
PAD(treggerrbox1,        FLAGS(open, open2),                      ON("box1", open), ON("box2", open2))  // sounddoorslelvl12
PAD(treggerrbox2,        FLAGS(open, open2, open3),               ON("box1", open), ON("box2", open2), ON("sricle1", open3))  // sounddoorslelvl12
PAD(thregerbox1,         FLAGS(open3, open4),                     ON("box1", open3), ON("box2", open4))  // sounddoorslelvl13
PAD(thregerdonat,        FLAGS(open),                             ON("donat1", open))  // sounddoorslelvl13
PAD(thregersricle1,      FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl13
PAD(thregersricle2,      FLAGS(open, open2, open3, open4),        ON("sricle1", open), ON("sricle2", open2), ON("box1", open3), ON("box2", open4))  // sounddoorslelvl13
PAD(tthregersricle1,     FLAGS(open3, open4),                     ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl14
PAD(tthregertrangle,     FLAGS(open),                             ON("trangle1", open))  // sounddoorslelvl14
PAD(tthregerbox2,        FLAGS(open, open2, open3, open4),        ON("box1", open), ON("box2", open2), ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl14
PAD(treigeerbox1,        FLAGS(open, open2),                      ON("box1", open), ON("box2", open2))  // sounddoorslelvl15
PAD(treigeerdonat1,      FLAGS(open, open2),                      ON("donat1", open), ON("donat2", open2))  // sounddoorslelvl15
PAD(treigeertrangle1,    FLAGS(open, open2),                      ON("trangle1", open), ON("trangle2", open2))  // sounddoorslelvl15
PAD(treigeersricle1,     FLAGS(open3, open4),                     ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl15
PAD(treigeerbox2,        FLAGS(open, open2, open3, open4),        ON("box1", open), ON("box2", open2), ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl15
PAD(thtregerdonat,       FLAGS(open),                             ON("donat1", open))  // sounddoorslelvl16
PAD(thtregerbox1,        FLAGS(open, open2),                      ON("box1", open), ON("box2", open2))  // sounddoorslelvl16
PAD(thtregertrangle1,    FLAGS(open, open2),                      ON("trangle1", open), ON("trangle2", open2))  // sounddoorslelvl16
PAD(thtregerstar1,       FLAGS(open, open2),                      ON("star1", open), ON("star2", open2))  // sounddoorslelvl16
PAD(thtregersricle1,     FLAGS(open3, open4),                     ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl16
PAD(thtregersricle2,     FLAGS(open, open2, open3, open4),        ON("box1", open), ON("box2", open2), ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl16
PAD(thtregerstar2,       FLAGS(open, open2, open3, open4),        ON("star1", open), ON("star2", open2), ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl16
PAD(driggerbox1,         FLAGS(open, open2),                      ON("box1", open), ON("box2", open2))  // sounddoorslelvl17
PAD(driggersricle1,      FLAGS(open3, open4),                     ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl17
PAD(driggertrangle,      FLAGS(open),                             ON("trangle1", open))  // sounddoorslelvl17
PAD(driggerbox2,         FLAGS(open, open2, open3, open4),        ON("box1", open), ON("box2", open2), ON("sricle1", open3), ON("sricle2", open4))  // sounddoorslelvl17
PAD(yhriggertrangle,     FLAGS(open),                             ON("trangle1", open))  // sounddoorslelvl18
PAD(yhriggerbox1,        FLAGS(open3, open4),                     ON("box1", open3), ON("box2", open4))  // sounddoorslelvl18
PAD(yhriggerdonat1,      FLAGS(open, open2),                      ON("donat1", open), ON("donat2", open2))  // sounddoorslelvl18
PAD(yhriggersricle1,     FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl18
PAD(yhriggerstar,        FLAGS(open3, open4, open),               ON("box1", open3), ON("box2", open4), ON("star1", open))  // sounddoorslelvl18
PAD(dthhigersricle1,     FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl19
PAD(dthhigersricle2,     FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl19
PAD(dthhigerdonat,       FLAGS(open),                             ON("donat1", open))  // sounddoorslelvl19
PAD(dthhigerbox,         FLAGS(open),                             ON("box1", open))  // sounddoorslelvl19
PAD(trigger1box,         FLAGS(open3, open4),                     ON("box1", open3), ON("box2", open4))  // sounddoorslelvl20
PAD(trigger1sricle,      FLAGS(open, open2),                      ON("sricle1", open), ON("sricle2", open2))  // sounddoorslelvl20
PAD(trigger1donat,       FLAGS(open),                             ON("donat1", open))  // sounddoorslelvl20
PAD(trigger1star,        FLAGS(open),                             ON("star1", open))  // sounddoorslelvl20
PAD(trigger1trangle,     FLAGS(open),                             ON("trangle1", open))  // sounddoorslelvl20
PAD(trigger2sricle,      FLAGS(open, open2, open3, open4),        ON("sricle1", open), ON("sricle2", open2), ON("box1", open3), ON("box2", open4))  // sounddoorslelvl20
