// The page of `peld page` in a real browser (Debian's headless Chromium):
//   node page_test.mjs PAGE.html STATIONS.json SCREENSHOT.png TITLE PERIOD.json...
// STATIONS.json is `peld export --json` of the same report files, each
// PERIOD.json that of one of them alone, in order; TITLE the page's --title.
// Checks that the page loads with no console error and no request but its
// own, that the table holds every station, the most connect time first (with
// and without scripts), that one click on No. gives the report's order and a
// click on a column heading sorts by it both ways, that the heat map holds
// the 30 stations with the most connect time with each cell's value under
// the months' names, that the time views add up to the connects (by hour, by
// weekday, the calendar's days, each with the connects export says have no
// hour or no valid stamp) with their bars drawn and their text bars
// hidden, that the title is text, that the dark scheme is dark, and takes the
// screenshot for the README. The time views are checked where the page has
// them: a peld that reads no activity from the histories says so instead.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [pagePath, stationsPath, screenshotPath, title, ...periodPaths] = process.argv.slice(2);
const merged = JSON.parse(readFileSync(stationsPath, "utf8"));
const expected = merged.stations;
const activity = merged.activity;  // when the board is busy, as export merges it
const periods = periodPaths.map((p) => JSON.parse(readFileSync(p, "utf8")).stations);
// The report's order, and the page's: the most connect time first, the
// report's order among equals.
const reportOrder = expected.map((s) => s.call);
const timeOrder = expected
  .map((s, i) => ({ call: s.call, minutes: s.minutes, i }))
  .sort((a, b) => b.minutes - a.minutes || a.i - b.i);
const duration = (s) => `${s.hrs} h ${s.mns >= 0 && s.mns < 10 ? "0" : ""}${s.mns} min`;
const pageUrl = pathToFileURL(pagePath).href;

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
}

const executablePath =
  process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();

const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: [
    "--disable-gpu",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--disable-quic",
  ],
});

// Everything the page asks for, and everything it says is wrong.
function watch(page, log) {
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warning") log.console.push(`${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => log.console.push(`page error: ${e.message}`));
  page.on("request", (r) => log.requests.push(r.url()));
}

async function column(page, index) {
  return page.$$eval(`#stations tbody tr`, (rows, i) => rows.map((r) => r.cells[i].textContent), index);
}

function sorted(values, numeric, ascending) {
  for (let i = 1; i < values.length; i++) {
    const a = numeric ? parseFloat(values[i - 1]) : values[i - 1];
    const b = numeric ? parseFloat(values[i]) : values[i];
    if (ascending ? a > b : a < b) return false;
  }
  return true;
}

try {
  // With scripts, in the light scheme.
  const context = await browser.newContext({ viewport: { width: 1100, height: 1500 }, colorScheme: "light" });
  const page = await context.newPage();
  const log = { console: [], requests: [] };
  watch(page, log);
  await page.goto(pageUrl, { waitUntil: "load" });
  await page.waitForTimeout(300);  // late console messages (a refused load) come after load

  const calls = await column(page, 1);
  check(calls.length === expected.length, `table has ${calls.length} rows, want ${expected.length}`);
  check(
    JSON.stringify(calls) === JSON.stringify(timeOrder.map((s) => s.call)),
    `table not by connect time, most first: ${JSON.stringify(calls.slice(0, 8))}...`,
  );
  const numbers = await column(page, 0);
  check(
    numbers.every((n, k) => n === String(timeOrder[k].i + 1)),
    `No. is not each station's place in the report: ${numbers.slice(0, 8).join(" ")}`,
  );
  // One click on No. gives the report's order.
  await page.click("#stations thead th:nth-child(1) button");
  check(JSON.stringify(await column(page, 1)) === JSON.stringify(reportOrder), "one click on No. is not the report's order");

  // The title is text, in the title and the heading.
  check((await page.title()) === title, `title ${await page.title()}`);
  check((await page.textContent("h1")) === title, `heading ${await page.textContent("h1")}`);
  check((await page.$$("h1 *")).length === 0, "the heading holds markup");

  // The heat map: the 30 stations with the most connect time, in that order,
  // a cell per period labelled with its value, "not seen" where it was not.
  // Its periods may stand in several tables side by side in time (so that
  // each fits the screen), every table with the same stations.
  const tables = await page.$$eval("table.heat", (ts) =>
    ts.map((t) => Array.prototype.map.call(t.querySelectorAll("tbody tr"), (r) => ({
      call: r.cells[0].textContent,
      cells: Array.prototype.slice.call(r.cells, 1).map((c) => ({ label: c.getAttribute("aria-label"), text: c.textContent })),
    }))),
  );
  const top = timeOrder.filter((s) => s.minutes > 0).slice(0, 30);
  let first = 0;  // the period of a table's first column
  for (const rows of tables) {
    check(JSON.stringify(rows.map((r) => r.call)) === JSON.stringify(top.map((s) => s.call)),
          `heat map rows: ${rows.map((r) => r.call).slice(0, 8).join(" ")}...`);
    for (const row of rows) {
      check(row.cells.length === rows[0].cells.length, `heat map row ${row.call} has ${row.cells.length} cells`);
      row.cells.forEach((cell, k) => {
        const f = first + k;
        const own = f < periods.length ? periods[f].find((s) => s.call === row.call) : undefined;
        const want = own ? duration(own) : "not seen";
        check(cell.label === want, `heat map ${row.call} period ${f + 1}: ${cell.label}, want ${want}`);
        const form = own ? /^(<1|\d+)\u00a0h$/ : /^-$/;  // whole hours, as the rest says hours
        check(form.test(cell.text), `heat map ${row.call} period ${f + 1}: text ${JSON.stringify(cell.text)}`);
      });
    }
    first += rows.length ? rows[0].cells.length : 0;
  }
  check(first === periods.length, `the heat map's tables have ${first} periods, not ${periods.length}`);

  // The heads: each period's month by name.
  const months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];
  const heads = await page.$$eval("table.heat thead th[title]", (ths) => ths.map((th) => th.getAttribute("title")));
  check(heads.length === periods.length && heads.every((h, f) => /^[A-Z][a-z]{2} \d{4}$/.test(h) &&
        h.startsWith(months[f % 12])), `heat map heads: ${heads.join(" | ")}`);

  // When the board is busy: every view adds up to the year's connects.
  const connects = expected.reduce((sum, s) => sum + s.conn, 0);
  const busy = await page.$("#hours");
  if (!busy) {
    const said = await page.textContent("section.busy");
    check(/Not shown: no report file.s history holds the activity/.test(said), `no time views, and no file named as left out: ${said}`);
    console.log("time views: this peld reads no activity from the histories; their checks are left out");
  } else {
    const chart = (id) => page.$$eval(`#${id} + table tbody tr`, (rows) =>
      rows.map((r) => ({ n: Number(r.cells[1].textContent), bar: r.querySelector("svg rect").getAttribute("width") })));
    const hours = await chart("hours");
    const weekdays = await chart("weekdays");
    const sum = (rows) => rows.reduce((a, r) => a + r.n, 0);
    // With the connects that have no hour, or no valid stamp (no weekday, no
    // day), as export counts them.
    const unplaced = activity ? activity.unplaced[0] : 0;
    const unplacedHour = activity ? activity.unplaced_hour[0] : 0;
    check(hours.length === 24 && sum(hours) + unplacedHour === connects,
          `by hour: ${hours.length} rows, ${sum(hours)} and ${unplacedHour} of ${connects}`);
    check(weekdays.length === 7 && sum(weekdays) + unplaced === connects,
          `by weekday: ${weekdays.length} rows, ${sum(weekdays)} and ${unplaced} of ${connects}`);
    for (const rows of [hours, weekdays]) {
      const top = Math.max(...rows.map((r) => r.n));
      check(rows.every((r) => Math.abs(Number(r.bar) - (100 * r.n) / top) < 0.06), "a bar is not its value's length");
    }
    const days = await page.$$eval("table.cal td[title]", (cells) =>
      cells.map((c) => ({ title: c.getAttribute("title"), n: Number(c.lastChild.textContent.trim()) || 0 })));
    check(days.length === 365, `the calendar has ${days.length} days, not 365`);
    check(days.reduce((a, d) => a + d.n, 0) + unplaced === connects, "the calendar's days do not add up to the connects");
    check(days.every((d) => d.title.includes(`: ${d.n} connect`)), "a day's title does not say its connects");
    check(/^Thursday Jan 1 2026: /.test(days[0].title), `the first day: ${days[0].title}`);
    const textBars = await page.$$eval(".tb", (bars) => bars.filter((b) => getComputedStyle(b).display !== "none").length);
    check(textBars === 0, `${textBars} text bars shown beside the drawn ones`);
  }

  // CONN is column 3 (No., CALL, CONN, ...): first click largest first.
  const connBefore = await column(page, 2);
  const heading = "#stations thead th:nth-child(3)";
  await page.click(`${heading} button`);
  const down = await column(page, 2);
  check(sorted(down, true, false), `CONN not in descending order after one click: ${down.join(" ")}`);
  check((await page.getAttribute(heading, "aria-sort")) === "descending", "CONN heading not aria-sort=descending");
  check(JSON.stringify(down) !== JSON.stringify(connBefore), "sorting by CONN left the rows in table order");
  await page.click(`${heading} button`);
  const up = await column(page, 2);
  check(sorted(up, true, true), `CONN not in ascending order after a second click: ${up.join(" ")}`);
  // CALL sorts as text; every station is still there.
  await page.click("#stations thead th:nth-child(2) button");
  const byCall = await column(page, 1);
  check(sorted(byCall, false, true), "CALL not in ascending order");
  check(JSON.stringify([...byCall].sort()) === JSON.stringify([...calls].sort()), "sorting lost or added rows");
  check((await page.$$("#stations thead th[aria-sort]")).length === 1, "more than one heading has aria-sort");
  // No. puts the report's order back.
  await page.click("#stations thead th:nth-child(1) button");
  check(JSON.stringify(await column(page, 1)) === JSON.stringify(reportOrder), "No. does not restore the report's order");

  const light = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  // The README's picture: the page from its top to the end of the time
  // views, or of the heat map where there are none.
  const heatEnd = await page.evaluate(() => {
    const end = document.querySelector("#sessions") ? "section.busy" : "table.heat";
    return document.querySelector(end).getBoundingClientRect().bottom + window.scrollY;
  });
  await page.screenshot({ path: screenshotPath, fullPage: true,
                          clip: { x: 0, y: 0, width: 1100, height: Math.ceil(heatEnd + 24) } });

  check(log.console.length === 0, `console: ${log.console.join(" | ")}`);
  const others = log.requests.filter((u) => u !== pageUrl);
  check(others.length === 0, `requests besides the page: ${others.join(" ")}`);
  await context.close();

  // The dark scheme.
  const dark = await browser.newContext({ colorScheme: "dark" });
  const darkPage = await dark.newPage();
  await darkPage.goto(pageUrl, { waitUntil: "load" });
  const darkBackground = await darkPage.evaluate(() => getComputedStyle(document.body).backgroundColor);
  const level = (c) => c.match(/\d+/g).slice(0, 3).reduce((a, b) => a + Number(b), 0);
  check(level(darkBackground) < 150 && level(light) > 600,
        `backgrounds: light ${light}, dark ${darkBackground}`);
  await dark.close();

  // Without scripts: the same rows, plain.
  const plain = await browser.newContext({ javaScriptEnabled: false });
  const plainPage = await plain.newPage();
  await plainPage.goto(pageUrl, { waitUntil: "load" });
  const plainCalls = await column(plainPage, 1);
  check(JSON.stringify(plainCalls) === JSON.stringify(calls), "without scripts the table differs");
  check((await plainPage.$$("table.heat tbody tr")).length === tables.reduce((n, rows) => n + rows.length, 0),
        "without scripts the heat map differs");
  check((await plainPage.$$("#stations thead button")).length === 0, "buttons without scripts");
  await plain.close();
} finally {
  await browser.close();
}

if (failures.length) {
  for (const f of failures) console.error(`FAIL: ${f}`);
  process.exit(1);
}
console.log(`page in the browser: ok (${expected.length} stations, screenshot ${screenshotPath})`);
