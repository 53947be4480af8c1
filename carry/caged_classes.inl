// The caged carry classes: one line per class. Included with CAGED_CLASS defined.
//
//   CAGED_CLASS(class name,
//               gate tags: an entering object with one of them opens the gate `yes`,
//               second gate tags: the same for `yes2`; () when the class has one gate,
//               partner carry class P whose `holder` and `canHold` the class uses,
//               reach R in world units; it may differ from the partner's own reach)
CAGED_CLASS(bickboxprison,     ("box1"),            (),                       pickuppbbox1,  3.5f)
CAGED_CLASS(boxprison,         ("sricle1"),         (),                       box1level2,    6.1f)
CAGED_CLASS(bpickprison,       ("donat1", "donat2"), (),                      pickkkupbox,   2.0f)
CAGED_CLASS(picktrangleprison, ("box1", "box2"),    (),                       pickkkuupbox1, 2.5f)
CAGED_CLASS(pickubprison,      ("box1", "box2"),    ("trangle1", "trangle2"), pickuppbox1,   3.0f)
CAGED_CLASS(pickuupprison,     ("donat1", "donat2"), (),                      pickupbox1,    2.5f)
CAGED_CLASS(prisonbicckup,     ("star1"),           (),                       pickupbox,     2.5f)
