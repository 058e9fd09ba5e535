#include "host/program/Win32RunOutput.h"

#include <windows.h>

#include <string>

#include "host/files/NumberText.h"
#include "host/files/SceneJson.h"
#include "host/program/Win32Automation.h"
#include "host/program/Win32Clock.h"
#include "host/program/Win32Plugin.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "host/session/HostProgress.h"
#include "host/session/HostSession.h"

RunOutput gRunOutput;

namespace {

// Where the pieces of one output go. Written by the output's writer.
struct OutputTarget {
    WholeFileWriter file;             // --out
    bool toStandardOutput = false;    // no --out
    RunOutputState* state = nullptr;  // set to kOutputBegun by the first piece that can't be taken back
};

bool WritePiece(void* context, const char* data, size_t size) {
    OutputTarget& target = *static_cast<OutputTarget*>(context);
    // A long output makes progress piece by piece.
    BumpHostProgress();
    if (target.toStandardOutput) {
        if (target.state) *target.state = kOutputBegun;
        HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        while (size > 0) {
            DWORD written = 0;
            if (!WriteFile(out, data, DWORD(size), &written, nullptr) || written == 0) return false;
            data += written;
            size -= written;
        }
        return true;
    }
    if (target.file.beside.empty() && target.state) *target.state = kOutputBegun;
    return WriteWholeFilePiece(&target.file, data, size);
}

bool OpenTarget(const std::string& out, OutputTarget* target) {
    if (out.empty()) {
        target->toStandardOutput = true;
        return true;
    }
    return BeginWholeFile(out, &target->file);
}

bool CloseTarget(OutputTarget* target, bool written) {
    if (target->toStandardOutput) return written;
    if (!written) {
        AbandonWholeFile(&target->file);
        return false;
    }
    return EndWholeFile(&target->file);
}

// The ended stages' timings, as the output's last field, and its closing brace.
std::string TimingsAndEnd(const StageTimings& timings) {
    std::string fields = ",\n  \"timings\": {";
    const struct {
        const char* name;
        double value;
    } stages[] = {{"loadScene", timings.loadScene}, {"command", timings.command}, {"writeScene", timings.writeScene}};
    bool first = true;
    for (const auto& stage : stages) {
        if (stage.value < 0.0) continue;
        fields += std::string(first ? "" : ",") + "\n    \"" + stage.name + "\": " + DecimalText(stage.value, 3);
        first = false;
    }
    return fields + (first ? "}\n}\n" : "\n  }\n}\n");
}

// What the plug-in's boxes were, from the import log: the record of a command that has not returned.
RunRecord RecordFromImportLog() {
    RunRecord record;
    for (const BoxCall& call : gPluginImportLog.boxes) {
        BoxRecord box;
        box.type = call.flags;
        box.ownedByHost = call.ownedByHost;
        box.answer = AnswerName(call.answer);
        box.caption = Utf8FromCodePage932(call.caption);
        box.text = Utf8FromCodePage932(call.text);
        record.boxes.push_back(box);
    }
    return record;
}

// Writes `record` with the session and the timings to --out. The run's
// own output (`own`) is followed in gRunOutput and times its writing; a
// report's is not.
bool WriteRecord(const RunRecord& record, const std::vector<RunRecord>& runs, bool own) {
    const long long start = CounterNow();
    OutputTarget target;
    if (own) target.state = &gRunOutput.state;
    if (!OpenTarget(gRunOutput.out, &target)) return false;
    if (own && !target.toStandardOutput) gRunOutput.writing = &target.file;
    bool written = StreamRunText(record, runs, gHostSession, Utf8FromCodePage932, TextOutput{WritePiece, &target});
    if (own) gRunOutput.timings.writeScene = MillisecondsSince(start);
    const std::string end = TimingsAndEnd(gRunOutput.timings);
    written = written && WritePiece(&target, end.data(), end.size());
    const bool closed = CloseTarget(&target, written);
    if (own) gRunOutput.writing = nullptr;
    return closed;
}

}  // namespace

int WriteRunOutput(const RunRecord& record, const std::vector<RunRecord>& runs) {
    if (!WriteRecord(record, runs, true)) return 0;
    gRunOutput.state = kOutputComplete;
    return 1;
}

void EndRunReport(const std::string& error) {
    if (gRunOutput.commandStarted && gRunOutput.state == kOutputNone) {
        // The output the host's thread was writing beside --out gives way to this one.
        if (gRunOutput.writing) AbandonWholeFile(gRunOutput.writing);
        RunRecord record = gRunOutput.record ? *gRunOutput.record : RecordFromImportLog();
        record.hostErrors.push_back(error);
        WriteRecord(record, gRunOutput.runs ? *gRunOutput.runs : std::vector<RunRecord>(), false);
    }
    if (!gRunOutput.settingsFolder.empty()) RemoveSettingsFolder(gRunOutput.settingsFolder);
}
