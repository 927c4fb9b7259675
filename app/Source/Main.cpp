/*
 * The macro expands to the program's entry point, which creates and runs this application class.
 */
#include "CorvaneHIDApplication.h"

START_JUCE_APPLICATION (CorvaneHIDApplication)
