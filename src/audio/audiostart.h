// Audiostart: starts the audio library on the audio thread. With a JACK
// server and ALSA's plugins, PortAudio takes about half a second to probe
// every device; meanwhile the window is already on the screen and its
// display cycle runs. The outcome reaches the GUI thread as a signal.
#pragma once

#include <QObject>

class Audiostart : public QObject {
    Q_OBJECT

public:
    explicit Audiostart(QObject* ouder = nullptr);

    // Nothing waits for the start: gone before it ends, this object hears nothing.
    void begin();

signals:
    // GUI thread: whether the audio library is available.
    void gestart(bool heeft_audio);
};
