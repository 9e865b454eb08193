/*
 * Measures interleaved stereo samples by handing their raw bytes to a Python script through
 * run_tool and parsing the keyed text lines it gives back. A separate reader loads raw float files
 * into the same sample form.
 */
#include "tests/support/audio_measure.hpp"

#include "tests/support/run_tool.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace saltmarch::test {

std::optional<AudioMeasure> measure_audio(std::span<const float> stereo, std::size_t block) {
    std::string bytes(stereo.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), stereo.data(), bytes.size());
    std::string command = "/usr/bin/python3 '" SALTMARCH_SUPPORT_DIR "/measure_audio.py'";
    if (block > 0) command += " --blocks " + std::to_string(block);
    const auto text = run_tool(command, bytes);
    if (!text) return std::nullopt;
    AudioMeasure measure;
    std::istringstream lines(*text);
    std::string key;
    // The index printed on a block line is read and dropped, so blocks keep the order of the
    // output.
    while (lines >> key) {
        ChannelPair pair;
        if (key == "block") {
            std::size_t index = 0;
            lines >> index >> pair.left >> pair.right;
            measure.blocks.push_back(pair);
            continue;
        }
        // Both values are consumed before the key is checked, so an unknown key is skipped without
        // upsetting the next line.
        lines >> pair.left >> pair.right;
        if (key == "rms") measure.rms = pair;
        if (key == "peak") measure.peak = pair;
        if (key == "step") measure.step = pair;
        if (key == "zero") measure.first_sound = pair;
    }
    return measure;
}

std::vector<float> read_f32_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Integer division drops a trailing partial sample: 10 bytes give 2 floats. A file that cannot
    // be opened gives an empty vector.
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

} // namespace saltmarch::test
