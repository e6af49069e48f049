// What every harness shares: the toolkit on its offscreen platform, a program
// folder of the process's own, and the input as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// Starts the toolkit and points the program folder at a fresh temporary
// folder, so no run reads or writes a real program's files. The harnesses
// always put their file there, so the resource folder (the working folder) is
// never searched. Call once, from LLVMFuzzerInitialize.
void start_eigen_omgeving(int* argc, char*** argv);

// The private program folder.
const std::filesystem::path& programma_map();

// Writes the fuzzer's bytes as the file `naam` in the program folder,
// replacing whatever was there.
std::filesystem::path schrijf_invoer(const char* naam, const std::uint8_t* data, std::size_t grootte);

// Ends the run when a property does not hold, so that libFuzzer keeps the
// input as a crash.
void eis(bool voorwaarde, const char* wat);
