// Audiostart: starts the audio layer on a thread of its own. With a JACK
// server and ALSA's plugins, PortAudio takes about half a second to probe
// every device; meanwhile the window is already on the screen and its
// display cycle runs. The outcome reaches the GUI thread as a signal.
#pragma once

#include <QObject>
#include <thread>

class Audiostart : public QObject {
    Q_OBJECT

public:
    explicit Audiostart(QObject* ouder = nullptr);
    // Waits for a start still under way: the thread calls into this object.
    ~Audiostart() override;

    void begin();

signals:
    // GUI thread: whether the audio layer is available.
    void gestart(bool heeft_audio);

private:
    std::thread draad;
};
