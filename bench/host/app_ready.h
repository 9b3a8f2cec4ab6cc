#pragma once
// When the app is ready: the page's first contentful paint, which in this front end is its
// first screen (the welcome page, or the dashboard when signed in: the loading state before
// them paints nothing), as milliseconds since the epoch. The body of an async function, run
// in the page once it has loaded; both programs of the start-up bench use it.
inline constexpr const char* app_ready_script = R"JS(
  const painted = () => performance.getEntriesByName('first-contentful-paint')[0]
  let entry = painted()
  while (!entry) {
    await new Promise((resolve) => setTimeout(resolve, 10))
    entry = painted()
  }
  return performance.timeOrigin + entry.startTime
)JS";
