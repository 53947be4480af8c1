// The orbit input family's manifest: one line per member class.
//
//   ORBIT_INPUT(class name, pose buttons, steer, offset x, y, z, look-at height, default speed)
//
// pose buttons  true: Button/Button2 drive the character's magnet flags; false: no button fields
// steer         RawAndSnapRule: joystick raw vector + snap rule; JoystickValues: the joystick's
//               horizontal/vertical values; FixedStep: no joystick, turns by the speed each frame
// offset        camera offset from the object at orbit angle 0, world units
// look-at       height of the look-at point above the object, world units (0: the object itself)
// speed         CameraAngleSpeed when created: degrees per pixel of drag (FixedStep: per frame)
//
// Each level is expected to carry the member named for it; the main menu carries
// mainmenucontrol. Adding a member is adding a line; a repeated name does not compile.

ORBIT_INPUT(ThirdPersonInput,        true,  RawAndSnapRule, 6.0f,  10.0f, 8.0f, 2.0f, 0.2f)
ORBIT_INPUT(ThirdPersonInputmap,     false, RawAndSnapRule, 4.0f,  10.0f, 9.0f, 3.0f, 0.2f)
ORBIT_INPUT(mainmenucontrol,         false, FixedStep,      5.0f,  4.0f,  8.0f, 0.0f, 0.4f)
ORBIT_INPUT(thirdpirsolinputlevel2,  true,  JoystickValues, 10.0f, 13.0f, 7.0f, 3.0f, 0.2f)
ORBIT_INPUT(thidpirsoninputlevle3,   true,  JoystickValues, 2.0f,  5.0f,  3.0f, 1.3f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel4,  true,  JoystickValues, 2.0f,  4.0f,  2.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel5,  true,  JoystickValues, 4.0f,  6.0f,  3.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel6,  true,  JoystickValues, 4.0f,  7.0f,  4.0f, 2.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel7,  true,  JoystickValues, 2.0f,  3.9f,  2.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel8,  true,  JoystickValues, 3.0f,  12.0f, 6.0f, 0.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel9,  true,  JoystickValues, 2.0f,  8.0f,  6.0f, 2.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel10, true,  JoystickValues, 3.0f,  4.0f,  1.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel11, true,  JoystickValues, 4.0f,  6.0f,  1.0f, 2.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel12, true,  JoystickValues, 4.0f,  5.0f,  0.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel13, true,  JoystickValues, 0.0f,  6.0f,  4.0f, 2.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel14, true,  JoystickValues, 2.0f,  3.6f,  2.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel15, true,  JoystickValues, 2.0f,  5.6f,  3.4f, 2.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel16, true,  JoystickValues, 1.5f,  2.4f,  2.0f, 0.5f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel17, true,  JoystickValues, 2.0f,  3.0f,  0.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel18, true,  JoystickValues, 1.0f,  3.0f,  2.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel19, true,  JoystickValues, 1.0f,  3.0f,  2.0f, 1.0f, 0.2f)
ORBIT_INPUT(thirdpirsolinputlevel20, true,  JoystickValues, 2.0f,  3.0f,  1.0f, 1.0f, 0.2f)
