// Reading the browser's traces: the top-level tasks of a page's renderer
// main thread.

// Tasks ({start, duration, parse} in ms) of the renderer main thread that
// worked the most, in order of start. parse is the time the task spent on
// the page's markup as it arrived, the browser's work on any page of that
// size: parsing it, and a task that takes in the page's bytes and runs no
// script (decoding and scanning a large page's last piece takes a while).
const kScript = new Set(['FunctionCall', 'EvaluateScript', 'TimerFire', 'FireAnimationFrame']);
const kPageBytes = new Set(['ResourceReceivedData', 'ResourceFinish']);

export function mainThreadTasks(traceEvents) {
  const threads = traceEvents.filter(
      (e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  const byThread = new Map();
  for (const e of traceEvents) {
    const kind = e.name === 'RunTask' && e.ph === 'X' ? 'tasks' :
        e.name === 'ParseHTML' && e.ph === 'X'        ? 'parses' :
        kScript.has(e.name)                           ? 'scripts' :
        kPageBytes.has(e.name)                        ? 'bytes' :
                                                        null;
    if (!kind || !threads.some((t) => t.pid === e.pid && t.tid === e.tid)) continue;
    const key = `${e.pid}:${e.tid}`;
    if (!byThread.has(key)) byThread.set(key, {tasks: [], parses: [], scripts: [], bytes: []});
    byThread.get(key)[kind].push({start: e.ts / 1000, duration: (e.dur || 0) / 1000});
  }
  const sum = (l) => l.reduce((s, t) => s + t.duration, 0);
  let busiest = {tasks: [], parses: [], scripts: [], bytes: []};
  for (const thread of byThread.values()) {
    if (sum(thread.tasks) > sum(busiest.tasks)) busiest = thread;
  }
  const tasks = busiest.tasks.sort((a, b) => a.start - b.start);
  for (const task of tasks) {
    const end = task.start + task.duration;
    const inTask = (list) => list.filter((e) => e.start >= task.start && e.start < end);
    const takesBytesOnly = inTask(busiest.bytes).length && !inTask(busiest.scripts).length;
    task.parse = takesBytesOnly ? task.duration : sum(inTask(busiest.parses));
  }
  return tasks;
}

// The time the page's workers worked, in ms: the top-level tasks of every
// dedicated worker's thread.
export function workerTime(traceEvents) {
  const workers = traceEvents.filter(
      (e) =>
          e.ph === 'M' && e.name === 'thread_name' && /DedicatedWorker/.test(e.args?.name || ''));
  const isWorker = (e) => workers.some((t) => t.pid === e.pid && t.tid === e.tid);
  return traceEvents
      .filter((e) => e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask')
      .filter((e) => e.ph === 'X' && isWorker(e))
      .reduce((s, e) => s + (e.dur || 0) / 1000, 0);
}

export const kTraceCategories = {
  categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'],
};

// Traces what act() makes the page do; returns the main thread's tasks,
// with the time its workers worked meanwhile as their workerTime.
export async function traceTasks(browser, page, act) {
  await browser.startTracing(page, kTraceCategories);
  await act();
  const trace = JSON.parse((await browser.stopTracing()).toString('utf8'));
  const events = trace.traceEvents || trace;
  const tasks = mainThreadTasks(events);
  tasks.workerTime = workerTime(events);
  return tasks;
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
