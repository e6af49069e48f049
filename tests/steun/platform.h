// Steps that the tests stage by each platform's own means: the program folder
// of an installed copy, a file whose replacement fails, and a file time.
// steun/platform_linux.cpp and steun/platform_windows.cpp carry them out.
#pragma once

#include <filesystem>
#include <memory>

// Lays out `prefix` as an install leaves it, the way the program recognises
// an installed copy (settings/mappen.h): on Windows with the installer's
// uninstaller beside the program; elsewhere the program in PREFIX/bin beside
// PREFIX/share/applications with its desktop entry. Points eigen_map at the
// program folder and returns it.
std::filesystem::path installeer(const std::filesystem::path& prefix);

// Makes replacing the file at `pad` fail for as long as the object lives, by
// a means the system itself enforces, whoever runs the test:
//   Linux    a file size limit of 16 bytes for the process, so that a write
//            fails half way, as on a full disk;
//   Windows  the file held open by a handle that does not share deletion, as
//            an editor or a virus scanner may hold it, so that the finished
//            new file cannot take the old one's place.
class Schrijffout {
public:
    explicit Schrijffout(const std::filesystem::path& pad);
    ~Schrijffout();
    Schrijffout(const Schrijffout&) = delete;
    Schrijffout& operator=(const Schrijffout&) = delete;

private:
    struct Staat;
    std::unique_ptr<Staat> staat;
};

// Gives `pad`, a file or a folder, a modification time `seconden` after a
// fixed moment a day back. Throws when the system refuses.
void zet_tijd(const std::filesystem::path& pad, int seconden);
