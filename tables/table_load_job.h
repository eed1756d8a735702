#pragma once
// Background loading of tables: each table is filled into a fresh object on one worker thread
// while the main thread keeps its frames; when the table is complete it is swapped in on the
// main thread, so no table is ever read while it is being filled.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tables/tool_file.h"

class TableLoadJob {
public:
  /// One step of the job: a table to fill on the worker and install on the main thread, or
  /// (without a table) an action run on the main thread.
  struct Task {
    std::unique_ptr<ToolFile> fresh;
    std::function<void(std::unique_ptr<ToolFile>)> install;
    std::function<void()> action;
  };

  /// A job over the tasks; `source` must be safe to use from the worker.
  TableLoadJob(std::vector<Task> tasks, TableSource source, std::function<void(const std::string&, int64_t)> fileChange,
               std::function<void(int64_t)> proc, std::function<void(const TableLoadReport&)> onReport);
  /// Stops the worker (it leaves its table unfinished and unused) and waits for it.
  ~TableLoadJob();
  TableLoadJob(const TableLoadJob&) = delete;
  TableLoadJob& operator=(const TableLoadJob&) = delete;

  /// Advances the job; call once per frame on the main thread. Hands queued progress to the
  /// callbacks, installs a finished table, starts the next. True once the job has ended.
  bool Step();
  /// True once every task ran or the job failed.
  bool IsDone() const { return m_Done; }
  /// True when a row handler failed; the failing table and every later one stay as they were.
  bool Failed() const { return !m_Error.empty(); }
  /// The error that ended the job ("Datas/X.bytes: ...").
  const std::string& Error() const { return m_Error; }
  /// Tasks finished so far and in all.
  int TasksDone() const { return static_cast<int>(m_Next); }
  int TasksTotal() const { return static_cast<int>(m_Tasks.size()); }
  /// What the tables loaded so far saw.
  const TableLoadReport& Report() const { return m_Report; }
  /// In lockstep each Step waits until the worker has finished the table it holds, so the job
  /// takes the same number of steps however busy the machine is (tests count frames). Off by
  /// default: the game never waits on the worker.
  void SetLockstep(bool on) { m_Lockstep = on; }

private:
  struct Event {
    bool fileChange = false;
    std::string path;
    int64_t rows = 0;
  };

  void StartWorker(Task& task);
  void WorkerLoop();
  void StopWorker();
  void Drain();

  std::vector<Task> m_Tasks;
  size_t m_Next = 0;
  TableSource m_Source;
  std::function<void(const std::string&, int64_t)> m_FileChange;
  std::function<void(int64_t)> m_Proc;
  std::function<void(const TableLoadReport&)> m_OnReport;

  std::thread m_Thread;
  bool m_Running = false;
  bool m_Done = false;
  std::string m_Error;
  TableLoadReport m_Report;

  // Shared with the worker (one thread for the whole job, fed one table at a time).
  std::atomic<bool> m_WorkerFinished{false};
  std::atomic<bool> m_Cancel{false};
  std::atomic<bool> m_Lockstep{false};
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::condition_variable m_Finished;  // the worker has set m_WorkerFinished
  ToolFile* m_WorkTable = nullptr;  // the table handed to the worker, null while idle
  FetchedFiles m_WorkFiles;
  bool m_Quit = false;
  std::vector<Event> m_Events;
  TableLoadReport m_WorkerReport;
  std::string m_WorkerError;
  int64_t m_LoadedLines = 0;  // rows over all tables of this job (worker only)
};
