/*
 * Creates the main window at start-up and destroys it at shutdown. Closing the window goes through
 * systemRequestedQuit, which quits the application.
 */
#include "CorvaneHIDApplication.h"

#include "MainComponent.h"

void CorvaneHIDApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void CorvaneHIDApplication::shutdown()
{
    // Resetting the pointer destroys the window and the panel it owns, whose destructor
    // disconnects the microphone.
    mainWindow = nullptr;
}

void CorvaneHIDApplication::systemRequestedQuit()
{
    quit();
}

// Further instances are allowed and are ignored here.
void CorvaneHIDApplication::anotherInstanceStarted (const juce::String&) {}

CorvaneHIDApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name,
                      juce::Desktop::getInstance().getDefaultLookAndFeel()
                          .findColour (juce::ResizableWindow::backgroundColourId),
                      DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new MainComponent(), true);
    setResizable (true, true);
    // Smaller than its artwork the panel would be cut off.
    setResizeLimits (MainComponent::designWidth, MainComponent::designHeight, 8192, 8192);
    // setContentOwned with true has already sized the window to the panel, so it is centred at
    // that size.
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void CorvaneHIDApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
