// Reading the browser's traces: the top-level tasks of a page's renderer
// main thread.

// Tasks ({start, duration} in ms) of the renderer main thread that worked
// the most, in order of start.
export function mainThreadTasks(traceEvents) {
  const threads = traceEvents.filter(
      (e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  const busiest = new Map();
  for (const e of traceEvents) {
    if (e.ph !== 'X' || e.name !== 'RunTask') continue;
    if (!threads.some((t) => t.pid === e.pid && t.tid === e.tid)) continue;
    const key = `${e.pid}:${e.tid}`;
    if (!busiest.has(key)) busiest.set(key, []);
    busiest.get(key).push({start: e.ts / 1000, duration: (e.dur || 0) / 1000});
  }
  let tasks = [];
  for (const list of busiest.values()) {
    const sum = (l) => l.reduce((s, t) => s + t.duration, 0);
    if (sum(list) > sum(tasks)) tasks = list;
  }
  return tasks.sort((a, b) => a.start - b.start);
}

export const kTraceCategories = {
  categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'],
};

// Traces what act() makes the page do; returns the main thread's tasks.
export async function traceTasks(browser, page, act) {
  await browser.startTracing(page, kTraceCategories);
  await act();
  const trace = JSON.parse((await browser.stopTracing()).toString('utf8'));
  return mainThreadTasks(trace.traceEvents || trace);
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
