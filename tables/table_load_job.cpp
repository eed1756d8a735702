/*
 * Runs a list of tasks in order, driven by Step on the main thread, with one worker thread that
 * fills a table at a time. StartWorker fetches the files and hands the table over under m_Mutex;
 * WorkerLoop parses it, queues progress events and raises m_WorkerFinished; the next Step then
 * delivers the events, installs the table and moves on. The worker touches a table only between
 * those two points, so the task can keep owning it. An error ends the job before the failing table
 * is installed.
 */
#include "tables/table_load_job.h"

#include <chrono>
#include <exception>

#include "tables/tool_data.h"
#include "engine/core/log.h"

// No thread is started here: the first table does that, so a job made only of actions runs without
// a worker.
TableLoadJob::TableLoadJob(std::vector<Task> tasks, TableSource source,
                           std::function<void(const std::string&, int64_t)> fileChange,
                           std::function<void(int64_t)> proc, std::function<void(const TableLoadReport&)> onReport)
    : m_Tasks(std::move(tasks)),
      m_Source(std::move(source)),
      m_FileChange(std::move(fileChange)),
      m_Proc(std::move(proc)),
      m_OnReport(std::move(onReport)) {}

TableLoadJob::~TableLoadJob() {
  // Cancel is raised first so that a load in progress can stop early; m_Quit alone is seen only
  // between tables. The join must come before the members go, since the worker uses the table and
  // the queue.
  m_Cancel = true;
  {
    std::lock_guard lock(m_Mutex);
    m_Quit = true;
  }
  m_Wake.notify_all();
  if (m_Thread.joinable()) m_Thread.join();
}

void TableLoadJob::StartWorker(Task& task) {
  // The files are read here on the main thread (the asset layer is not shared with threads);
  // deciphering and parsing run on the worker.
  FetchedFiles files = FetchTableFiles(*task.fresh, m_Source);
  // Reset before the table is handed over, or the next Step would take the previous table's finish
  // for this one's.
  m_WorkerFinished = false;
  m_Running = true;
  {
    std::lock_guard lock(m_Mutex);
    m_WorkerError.clear();
    m_WorkerReport = {};
    m_WorkTable = task.fresh.get();
    m_WorkFiles = std::move(files);
  }
  if (!m_Thread.joinable()) m_Thread = std::thread([this] { WorkerLoop(); });
  m_Wake.notify_one();
}

void TableLoadJob::StopWorker() {
  {
    // m_Quit changes under the mutex so that the worker can't test it, miss the notification and
    // then sleep for good.
    std::lock_guard lock(m_Mutex);
    m_Quit = true;
  }
  m_Wake.notify_all();
  if (m_Thread.joinable()) m_Thread.join();
}

void TableLoadJob::WorkerLoop() {
  std::vector<Event> pending;
  auto flush = [&] {
    if (pending.empty()) return;
    std::lock_guard lock(m_Mutex);
    m_Events.insert(m_Events.end(), pending.begin(), pending.end());
    pending.clear();
  };
  TableProgress progress;
  progress.FileChange = [&](const std::string& path, int64_t rows) {
    flush();
    pending.push_back({true, path, rows});
  };
  progress.Proc = [&](int64_t rows) {
    pending.push_back({false, {}, rows});
    // Batching keeps the lock rare: one file change and 600 row events are flushed at 256 and at
    // 512, and the last 89 after the load.
    if (pending.size() >= 256) flush();
  };
  progress.Cancelled = [this] { return m_Cancel.load(std::memory_order_relaxed); };
  progress.AfterRow = [this](int64_t) {
    // The pause gives the main thread the core; in lockstep the main thread is waiting anyway.
    if (++m_LoadedLines % ToolData::LINE_SLIP_CNT == 0 && !m_Lockstep.load(std::memory_order_relaxed))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  while (true) {
    ToolFile* table = nullptr;
    FetchedFiles files;
    {
      std::unique_lock lock(m_Mutex);
      m_Wake.wait(lock, [this] { return m_Quit || m_WorkTable != nullptr; });
      if (m_Quit) return;
      table = m_WorkTable;
      files = std::move(m_WorkFiles);
    }
    TableLoadReport report;
    std::string error;
    // An exception leaving the thread function would terminate the program, so it becomes an error
    // text for Step.
    try {
      report = LoadFetchedTable(*table, std::move(files), m_Source, progress);
    } catch (const std::exception& e) {
      error = table->m_NowPath + ".bytes: " + e.what();
    } catch (...) {
      error = table->m_NowPath + ".bytes: unknown error in a row handler";
    }
    // Must precede the finished flag, so that the Drain after it finds every event of this table.
    flush();
    {
      std::lock_guard lock(m_Mutex);
      m_WorkerReport = std::move(report);
      m_WorkerError = std::move(error);
      // Without this the wait above would pick up the same table again.
      m_WorkTable = nullptr;
      m_WorkerFinished.store(true, std::memory_order_release);
    }
    m_Finished.notify_all();
  }
}

void TableLoadJob::Drain() {
  std::vector<Event> events;
  {
    std::lock_guard lock(m_Mutex);
    // Swapping the queue out lets the callbacks run without the lock while the worker goes on
    // adding events.
    events.swap(m_Events);
  }
  for (const Event& e : events) {
    if (e.fileChange) {
      if (m_FileChange) m_FileChange(e.path, e.rows);
    } else if (m_Proc) {
      m_Proc(e.rows);
    }
  }
}

bool TableLoadJob::Step() {
  if (m_Done) return true;
  Drain();
  if (m_Running) {
    if (m_Lockstep) {
      std::unique_lock lock(m_Mutex);
      m_Finished.wait(lock, [this] { return m_WorkerFinished.load(std::memory_order_acquire); });
    }
    if (!m_WorkerFinished.load(std::memory_order_acquire)) return false;
    m_Running = false;
    // Delivers what the worker queued after the first Drain, so progress arrives before the table
    // is installed.
    Drain();
    Task& task = m_Tasks[m_Next];
    std::string error;
    TableLoadReport report;
    {
      std::lock_guard lock(m_Mutex);
      error = std::move(m_WorkerError);
      report = std::move(m_WorkerReport);
    }
    m_Report.Merge(report);
    if (m_OnReport) m_OnReport(report);
    if (!error.empty()) {
      m_Error = error;
      // m_Next stays on the failing task, so TasksDone counts only those before it.
      m_Done = true;
      StopWorker();
      engine::Log::Error("[Tables] loading stopped: {}", m_Error);
      return true;
    }
    if (task.install) task.install(std::move(task.fresh));
    ++m_Next;
    if (m_Next == m_Tasks.size()) {
      m_Done = true;
      StopWorker();
    }
    return m_Done;
  }
  // Main-thread actions run in the frame they are reached; a table starts its worker.
  while (m_Next < m_Tasks.size() && !m_Tasks[m_Next].fresh) {
    if (m_Tasks[m_Next].action) m_Tasks[m_Next].action();
    ++m_Next;
  }
  if (m_Next == m_Tasks.size()) {
    m_Done = true;
    StopWorker();
    return true;
  }
  StartWorker(m_Tasks[m_Next]);
  return false;
}
