// Compiles the Italian voice data of the browser pages with the speech
// engine's own compilers, built natively from the same source as the
// page's engine (tools/voice/build_espeak_wasm.sh builds and runs it):
//
//   compile_voice_data DATA_DIR DICTIONARY_SOURCE_DIR
//
// DATA_DIR must hold lang/roa/it, and DATA_DIR/../phsource the phoneme
// sources (the engine's intonation compiler looks there). It writes the
// intonations, phontab, phonindex, phondata and it_dict into DATA_DIR, and
// the compilers' progress to standard output.
#include <espeak-ng/espeak_ng.h>

#include <cstdio>
#include <string>

namespace {

bool ok(espeak_ng_STATUS status, espeak_ng_ERROR_CONTEXT* context, const char* what) {
    if (status == ENS_OK) return true;
    std::fprintf(stderr, "compile_voice_data: %s failed: ", what);
    espeak_ng_PrintStatusCodeMessage(status, stderr, *context);
    espeak_ng_ClearErrorContext(context);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compile_voice_data DATA_DIR DICTIONARY_SOURCE_DIR\n");
        return 2;
    }
    const std::string data = argv[1];
    // The dictionary compiler joins the folder and the file name as they
    // are.
    const std::string dictionarySource = std::string(argv[2]) + "/";
    const std::string phonemeSource = data + "/../phsource";
    espeak_ng_InitializePath(data.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    // The compilers' progress goes to standard output: a compiler closes
    // any other file it is given for it.
    std::FILE* log = stdout;
    if (!ok(espeak_ng_CompileIntonation(log, &context), &context, "the intonations")) return 1;
    if (!ok(espeak_ng_CompilePhonemeDataPath(22050, phonemeSource.c_str(), data.c_str(), log, &context), &context,
            "the phoneme tables")) {
        return 1;
    }
    // The dictionary is compiled against the voice's phoneme table, so the
    // engine is started on the tables just made and the voice chosen first.
    if (!ok(espeak_ng_Initialize(&context), &context, "starting the engine")) return 1;
    if (!ok(espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr), &context, "the engine's output")) {
        return 1;
    }
    if (!ok(espeak_ng_SetVoiceByName("it"), &context, "the Italian voice")) return 1;
    if (!ok(espeak_ng_CompileDictionary(dictionarySource.c_str(), "it", log, 0, &context), &context,
            "the Italian dictionary")) {
        return 1;
    }
    return 0;
}
