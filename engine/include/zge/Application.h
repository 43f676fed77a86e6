#ifndef ZGE_APPLICATION_H
#define ZGE_APPLICATION_H

namespace zge {

/// The game's application object: the platform calls these three when the program has started,
/// goes to the background and comes back. There is one instance at a time.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    /// Set up the director and run the first scene. Returning false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    /// Default: stop the animation loop.
    virtual void applicationDidEnterBackground();
    /// Default: start the animation loop again.
    virtual void applicationWillEnterForeground();
};

} // namespace zge

#endif
