#pragma once

namespace lvk9::cli {

// Exit statuses of lvk9-cli; scripts and scheduled tasks test them.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitNoPort = 3;
constexpr int kExitPortBusy = 4;
constexpr int kExitNoReply = 5;           // attempts exhausted or interrupted
constexpr int kExitLogNotReceived = 6;    // "Журнал пропарки не принят"
constexpr int kExitLogNotStored = 7;      // the log store refused, failed or was declined
constexpr int kExitFileNotWritten = 8;
constexpr int kExitFileNotReadable = 9;   // cannot be read, or not a process file
constexpr int kExitInterrupted = 10;      // SIGINT or SIGTERM during the download
constexpr int kExitNoSuchProcess = 11;    // report: the file has no such channel or process
constexpr int kExitNoReportWriter = 12;   // report: lvk9-report is missing beside lvk9-cli
constexpr int kExitArchiveNotWritten = 13; // download: the Archive folder could not keep it

} // namespace lvk9::cli
