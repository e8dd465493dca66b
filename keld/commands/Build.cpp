/*
 * Turns a parsed project into setup.exe and its volumes. buildProject reads every source file into
 * a record, fills in the settings the project leaves open, writes the settings bytes with
 * SettingsWriter, gives the stub its identity and hands everything to buildInstaller. writeBuild
 * then saves the results to disk. Errors are collected as text with the project location. Reading
 * goes on past an unreadable file so all of them are reported, while the later steps stop at the
 * first error. The newest source modification time found while reading feeds into the package
 * time.
 */
#include "keld/commands/Build.h"

#include "core/ByteBuffer.h"
#include "core/Date.h"
#include "format/ArchiveLayout.h"
#include "format/FileEntry.h"
#include "keld/archive/SettingsWriter.h"
#include "keld/pe/VersionResource.h"
#include "keld/seam/Files.h"
#include "keld/seam/PathText.h"

#include <algorithm>

namespace keld {

namespace {

// The data area's length is a signed 32-bit field of the header.
constexpr uint64_t kMaxDataAreaSize = 0x7FFFFFFF;

// A file whose information cannot be read gives nullopt, which the callers turn into 0 with
// value_or.
std::optional<int64_t> modificationTime(const std::string& path) {
    const std::optional<FileInfo> info = fileInfo(path);
    return info ? std::optional<int64_t>(info->modified) : std::nullopt;
}

// The sizes are checked before any file is read, so that files too large for
// the archive are refused at once instead of after filling the memory.
bool sizesFit(const Project& project, std::vector<std::string>& errors) {
    // The total is kept in 64 bits, so several files close to 1 GB each cannot overflow it.
    uint64_t total = 0;
    for (const ProjectFile& f : project.files) {
        const std::optional<FileInfo> info = fileInfo(f.source);
        if (!info)
            continue; // reported when it is read
        // An oversized file still adds to the total. The total error is added only when no
        // per-file error came before it.
        if (info->size > kMaxStoredFileSize)
            errors.push_back(describe(f.where, "the file \"" + f.source +
                                                   "\" is larger than the installer takes "
                                                   "(1 GB, 1073741824 bytes)"));
        total += uint64_t(info->size);
    }
    if (errors.empty() && total > kMaxDataAreaSize)
        errors.push_back(describe({project.path, 0, 0},
                                  "the files hold " + std::to_string(total) +
                                      " bytes, more than the installer's data area takes (" +
                                      std::to_string(kMaxDataAreaSize) + " bytes)"));
    return errors.empty();
}

bool readFileRecords(const Project& project, std::vector<FileRecord>& records, int64_t& newest,
                     uint64_t& total, std::vector<std::string>& errors) {
    if (!sizesFit(project, errors))
        return false;
    // After a file fails to read, the loop goes on so that every unreadable file gets its own
    // error.
    for (const ProjectFile& f : project.files) {
        FileRecord record;
        const std::optional<FileInfo> info = fileInfo(f.source);
        if (!info || !readFile(f.source, record.data)) {
            errors.push_back(describe(f.where, unreadableFile("the source file", f.source)));
            continue;
        }
        // Only files that could be read count toward newest and toward the total.
        newest = std::max(newest, info->modified);
        total += record.data.size();
        record.name = f.name;
        record.kind = f.kind;
        record.options = f.options;
        record.attributes = f.attributes;
        record.time = timeStampOf(info->modified);
        record.detail = f.detail;
        // For kinds from SystemFile on, the detail comes from the file's version resource unless
        // the project gave a version.
        if (f.kind >= SystemFile && !f.versionGiven)
            record.detail = fileVersionText(record.data);
        record.icon = f.icon;
        record.arguments = f.arguments;
        record.target = f.target;
        record.workingDirectory = f.workingDirectory;
        records.push_back(std::move(record));
    }
    return errors.empty();
}

// The package time: the project's, SOURCE_DATE_EPOCH, or the newest source.
TimeStamp packageTime(const Project& project, const BuildOptions& options, int64_t newest) {
    // The project's own time wins, then SOURCE_DATE_EPOCH, then the newest modification time.
    if (project.packageTime)
        return *project.packageTime;
    if (options.sourceDateEpoch)
        return timeStampOf(*options.sourceDateEpoch);
    for (const std::string& path : project.settingsSources)
        newest = std::max(newest, modificationTime(path).value_or(0));
    // newest is still 0 when no source or settings file had a time. The project file's time is
    // used then, and if that is missing too the result is 1970-01-01 00:00:00.
    if (newest == 0)
        newest = modificationTime(project.path).value_or(0);
    return timeStampOf(newest);
}

// The settings keld fills in that a project need not name.
void completeSettings(InstallSettings& s, const Project& project, const BuildOptions& options,
                      int64_t newest) {
    s.packageTime = packageTime(project, options, newest);
    // The date record is filled only when the package time carries a date.
    if (s.packageTime.hasDate()) {
        const Date date(s.packageTime.month, s.packageTime.day, s.packageTime.year);
        s.dateRecord =
            SettingsDate{date.dayNumber(), date.month(), date.day(), date.year(), date.weekday()};
    }
    // The base name comes from the output file's stem and falls back to "setup". Example: an
    // output path of MyApp.exe gives "MyApp".
    if (s.volumeBaseName.isBlank())
        s.volumeBaseName = String(fileStemOf(options.outputPath).c_str());
    if (s.volumeBaseName.isBlank())
        s.volumeBaseName = "setup";
    // Volumes of another product or version are told apart by their tag.
    if (s.volumeTag == 0) {
        // A tag of 0 counts as unset. It is replaced by the checksum of "<product> <version>".
        const String seed =
            String::formatted("%s %s", s.productName.c_str(), s.displayVersion.c_str());
        s.volumeTag = int32_t(checksum(seed));
    }
}

// A value of the uninstall entry the project already sets (the registry
// names values without regard to case).
bool uninstallValueGiven(const InstallSettings& s, const char* name) {
    // The false argument makes the comparison ignore case, matching how the registry treats value
    // names.
    for (const UninstallData& d : s.uninstallData)
        if (d.name.compare(name, false) == 0)
            return true;
    return false;
}

// What Add/Remove Programs shows of an uninstallable product unless the project
// says it: the product's icon, which Uninstall.exe carries (the installer
// expands the path variables of every uninstall value), and the installed
// files' size in KB.
void describeForAddRemovePrograms(InstallSettings& s, const Project& project, uint64_t fileBytes) {
    if (!s.has(Uninstallable))
        return;
    // A project at the format's limit of values keeps to its own.
    const auto room = [&s] { return s.uninstallData.count() < kUninstallDataCountRange.max; };
    if (!project.identity.icon.empty() && !uninstallValueGiven(s, "DisplayIcon") && room()) {
        // Index 0 selects the first icon in the uninstaller the path names, for example
        // "%UninstallDir%\Uninstall.exe,0".
        String icon = "%UninstallDir%\\";
        icon += s.uninstallerName;
        icon += ",0";
        s.uninstallData.append(UninstallData{"DisplayIcon", UninstallText, icon});
    }
    if (!uninstallValueGiven(s, "EstimatedSize") && room()) {
        // Rounds up to whole kilobytes: 1 byte gives 1, 1025 bytes give 2, and 0 bytes give 0.
        const std::string kilobytes = std::to_string((fileBytes + 1023) / 1024);
        s.uninstallData.append(
            UninstallData{"EstimatedSize", UninstallNumber, String(kilobytes.c_str())});
    }
}

} // namespace

// Integer division rounds toward zero, so a negative remainder is moved into the previous day.
// Example: -1 gives days -1 and seconds 86399, which is 1969-12-31 23:59:59.
TimeStamp timeStampOf(int64_t secondsSinceEpoch) {
    // By the calendar's own arithmetic: msvcrt, which keld.exe runs on, has no
    // gmtime_r, and its gmtime refuses times before 1970.
    const int64_t kSecondsPerDay = 86400;
    int64_t days = secondsSinceEpoch / kSecondsPerDay;
    int64_t seconds = secondsSinceEpoch % kSecondsPerDay;
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --days;
    }
    Date date;
    // The day number of 1970-01-01 plus the day offset, narrowed to int32_t.
    date.setFromDayNumber(int32_t(Date(1, 1, 1970).dayNumber() + days));
    const auto ofDay = int32_t(seconds);
    return TimeStamp{date.year(),  date.month(),    date.day(),
                     ofDay / 3600, ofDay / 60 % 60, ofDay % 60};
}

bool buildProject(const Project& project, const BuildOptions& options, BuildResult& result,
                  std::vector<std::string>& errors) {
    // Resets the result so a failed build never returns parts of an earlier one.
    result = BuildResult();
    std::vector<FileRecord> records;
    int64_t newest = 0;
    if (!readFileRecords(project, records, newest, result.sourceBytes, errors))
        return false;

    result.settings = project.settings;
    InstallSettings& s = result.settings;
    completeSettings(s, project, options, newest);
    describeForAddRemovePrograms(s, project, result.sourceBytes);

    // The writer uses its default installer size because setup.exe's size is not known yet. The
    // patch offset is checked against the real size after the build.
    SettingsWriter writer;
    if (!writer.write(s)) {
        errors.push_back(describe({project.path, 0, 0}, std::string("the settings cannot be "
                                                                    "written: ") +
                                                            writer.failure().c_str()));
        return false;
    }
    const String& written = writer.bytes();
    // Copies length() bytes, so any zero bytes inside the written settings are kept.
    const Bytes settings(written.c_str(), written.c_str() + written.length());

    ArchiveOptions archive;
    archive.level = project.output.level;
    archive.compressData = project.output.compress;
    archive.dataBeyondImage = project.output.placement == DataPlacement::BeyondImage;
    // With a volume size, setup.exe holds at most that many data bytes and each volume holds the
    // same amount. Without one, all the data stays in setup.exe.
    if (project.output.volumeSize > 0) {
        archive.firstPartLimit = project.output.volumeSize;
        archive.volumeSize = size_t(project.output.volumeSize);
    }
    archive.volumeBaseName = s.volumeBaseName.c_str();
    archive.volumeTag = uint32_t(s.volumeTag);

    // Progress is reported only when more than 1 MiB is being compressed. The MB figure rounds to
    // the nearest whole number: 3,000,000 bytes show as 3.
    if (options.progress && project.output.compress && result.sourceBytes > (1u << 20)) {
        const std::string what = "Compressing " + std::to_string(records.size()) +
                                 (records.size() == 1 ? " file, " : " files, ") +
                                 std::to_string((result.sourceBytes + (1u << 19)) >> 20) + " MB: ";
        // The lambda holds options by reference, so it must not outlive this call. archive is
        // local and is used only inside it.
        archive.progress = [&options, what](size_t done, size_t total) {
            // done * 100 is computed in 64 bits. A total of 0 reports 100%.
            options.progress(what + std::to_string(total ? uint64_t(done) * 100 / total : 100) +
                             "%");
        };
    }
    std::string error;
    // Works on a copy so options.stub is left unchanged.
    Bytes stub = options.stub;
    if (!giveSetupItsFace(stub, project.identity, error)) {
        errors.push_back(describe({project.path, 0, 0}, error));
        return false;
    }
    if (!buildInstaller(stub, settings, records, archive, result.installer, error)) {
        errors.push_back(describe({project.path, 0, 0}, error));
        return false;
    }
    // Only now is setup.exe's final size known, so only now can the uninstaller patch offset be
    // checked against it.
    if (s.has(Uninstallable) &&
        int64_t(s.uninstallerPatchOffset) > int64_t(result.installer.setup.size())) {
        errors.push_back(describe({project.path, 0, 0},
                                  "the uninstaller patch offset lies beyond setup.exe (" +
                                      std::to_string(result.installer.setup.size()) + " bytes)"));
        return false;
    }
    return true;
}

bool writeBuild(const BuildResult& result, const std::string& outputPath, std::string& error) {
    // setup.exe is written first. If a volume cannot be written afterwards, setup.exe stays on
    // disk.
    if (!writeFile(outputPath, result.installer.setup)) {
        error = unwritableFile(outputPath);
        return false;
    }
    return writeVolumeFiles(result.installer.volumes, folderOf(outputPath), error);
}

} // namespace keld
