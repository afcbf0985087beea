#pragma once

// A keyboard of its own on the program's X server, through the XTEST
// extension: the keys it makes reach whichever window has the focus, as a
// person's would, with the server's own auto-repeat while one is held.
class X11Keyboard
{
public:
    X11Keyboard();
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard &) = delete;
    X11Keyboard &operator=(const X11Keyboard &) = delete;

    bool Ready() const { return display_ != nullptr; }
    // Keys by their X names: "space", "Return", "Escape", "1".
    void Down(const char *key) { Send(key, true); }
    void Up(const char *key) { Send(key, false); }
    void Tap(const char *key)
    {
        Down(key);
        Up(key);
    }

private:
    void Send(const char *key, bool press);
    void *display_;
};
