// The built page opened from file:// with default settings, in every engine
// (Chromium, Firefox, WebKit): one table of cases, each run in each engine
// as far as the engine lets a test set it up. The page must give the
// command line's report, or its error text, for every print file.
'use strict';
const {describe, test, before, after} = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const {engines, PAGE} = require('./support/engines.js');
const {printFiles, pair, MAGIC} = require('./support/print_files.js');
const rules = require('./support/page_rules.js');

const ROOT = path.join(__dirname, '../..');
// The command line's zeptor, beside its zeptor-pairs, which the build names
// (make web-check sets it).
if (!process.env.ZEPTOR_NATIVE) throw new Error('ZEPTOR_NATIVE names no zeptor to compare with');
const NATIVE = path.resolve(process.env.ZEPTOR_NATIVE);
const NATIVE_PAIRS = path.join(path.dirname(NATIVE), 'zeptor-pairs');
const RUN_TIME = /^System run time:     (.*)\n/;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zeptor-page-'));
after(() => fs.rmSync(work, {recursive: true, force: true}));

function writePrintFiles(files) {
  const dir = fs.mkdtempSync(path.join(work, 'files-'));
  return Object.entries(files).map(([name, bytes]) => {
    fs.writeFileSync(path.join(dir, name), bytes);
    return path.join(dir, name);
  });
}

const runsDone = (n) => document.querySelectorAll('.run:not([aria-busy])').length === n;

// The results of the page's runs `first` to `end` (not included): per
// file its exit status, error text, plain sentence and notice (each '' for
// none), and the downloaded report's name and bytes (null without a
// report).
async function pageResults(page, first, end) {
  const results = [];
  for (let i = first; i < end; ++i) {
    const status = Number(/Exit status (\d+)/.exec(await page.text('.run .status', i))[1]);
    const {errors, plain, notice, name, link} = await page.evaluate((n) => {
      const run = document.querySelectorAll('.run')[n];
      const anchor = run.querySelector('a.download');
      const text = (selector) => (run.querySelector(selector) || {textContent: ''}).textContent;
      return {errors: text('pre.errors'), plain: text('.plain'), notice: text('.notice'),
              name: anchor ? anchor.download : null,
              link: [...document.querySelectorAll('.run a.download')].indexOf(anchor)};
    }, i);
    const report = name ? await page.download('.run a.download', link, name) : null;
    results.push({status, errors, plain, notice, name, report});
  }
  return results;
}

// Runs the page on `paths`; returns pageResults() of their runs.
async function runPage(page, paths, accession = '') {
  await page.fill('#accession', accession);
  const before = await page.count('.run');
  await page.setFiles('#files', paths);
  await page.waitUntil(runsDone, before + paths.length);
  return pageResults(page, before, before + paths.length);
}

// Types `accession` into its field and presses Enter, as a user does, and
// waits for the page to take it: to refuse one of two words, or to give it
// to the runs, whose settings paper shows. (Leaving the field would do,
// but a browser whose window lost the focus to a download tells the page
// of no leaving.)
async function changeAccession(page, accession) {
  await page.fill('#accession', accession);
  await page.pressEnter();
  await page.waitUntil((value) => (/\s/.test(value) ?
    document.getElementById('accession-error').textContent !== '' :
    document.getElementById('print-settings').textContent.includes(value)), accession);
}

// The command line on the same file: status, error stream, output file
// (`output`, by default the file's name with .rpt as its extension).
function runCommandLine(file, accession = '', output = null) {
  const dir = path.dirname(file);
  const name = path.basename(file);
  output = output || name.replace(/\.[^.]*$/, '') + '.rpt';
  const args = [name, output];
  if (accession) args.push(accession);
  const result = spawnSync(NATIVE, args, {cwd: dir, maxBuffer: 1 << 30});
  return {status: result.status, errors: result.stderr.toString('latin1'),
          report: fs.readFileSync(path.join(dir, output))};
}

// zeptor-pairs on the same file, with `requiredClass` (a label) or none.
function runPairs(file, requiredClass) {
  const args = [path.basename(file)];
  if (requiredClass) args.push(requiredClass);
  const result = spawnSync(NATIVE_PAIRS, args, {cwd: path.dirname(file), maxBuffer: 1 << 30});
  assert.strictEqual(result.status, 0, result.stderr.toString());
  return result.stdout;
}

// Chooses the required order class `index` (an index 0 to 9, or '' for
// none), as a user does.
const chooseClass = (page, index) => page.evaluate((value) => {
  const select = document.getElementById('required-class');
  select.value = value;
  select.dispatchEvent(new Event('change'));
}, String(index));

// The observations a report counts: the sum of its first table, whose rows
// hold one number each.
const countedIn = (report) => [...report.toString('latin1').matchAll(/^ +(?:\d\d|low) +(\d+)$/gm)]
    .reduce((sum, row) => sum + Number(row[1]), 0);

const masked = (bytes) => bytes.toString('latin1').replace(RUN_TIME, '<run time>\n');

// zeptor's form of the time `ms`: "Date: Thr Jan 9, 2003  Time: 18:51:48 pm".
function zeptorTime(ms) {
  const date = new Date(ms);
  const days = ['Sun', 'Mon', 'Tue', 'Wed', 'Thr', 'Fri', 'Sat'];
  const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep',
                  'Oct', 'Nov', 'Dec'];
  const two = (n) => String(n).padStart(2, '0');
  return `Date: ${days[date.getDay()]} ${months[date.getMonth()]} ${date.getDate()}, ` +
         `${date.getFullYear()}  Time: ${two(date.getHours())}:${two(date.getMinutes())}:` +
         `${two(date.getSeconds())} ${date.getHours() > 11 ? 'pm' : 'am'}`;
}

// A print file of about `megabytes` MB made of whole observations, and its
// number of pairs.
function largePrintFile(file, megabytes) {
  const block = pair(30000, '0.0010').repeat(Math.floor((1 << 20) / 90));
  const blocks = Math.ceil((megabytes * 1e6) / block.length);
  const handle = fs.openSync(file, 'w');
  fs.writeSync(handle, MAGIC);
  const bytes = Buffer.from(block);
  for (let i = 0; i < blocks; ++i) fs.writeSync(handle, bytes);
  fs.closeSync(handle);
  return blocks * (block.length / pair(30000, '0.0010').length);
}

const survey = () => writePrintFiles({'survey.prt': printFiles()['survey.prt']});

// The text of each page of the PDF `file`, as laid out, its runs of
// blanks as one, its ligatures as letters and without empty lines.
function pdfPages(file) {
  const text = spawnSync('pdftotext', ['-layout', file, '-'], {encoding: 'utf8'});
  assert.strictEqual(text.status, 0, text.stderr);
  return text.stdout.replace(/\ufb01/g, 'fi').replace(/\ufb02/g, 'fl').split('\f').slice(0, -1)
      .map((page) => page.replace(/[ \t]+/g, ' ').replace(/^ | $/gm, '')
          .replace(/\n+/g, '\n').trim());
}

// Each case: {name, needs (what the engine must allow, else it is skipped),
// run(browser, engine, t)}.
const CASES = [
  {
    name: 'gives the command line\'s report or error text for every print file',
    async run(browser) {
      const paths = writePrintFiles(printFiles());
      // A page may start only so many downloads before the browser asks the
      // user to allow more.
      const results = [];
      for (let first = 0; first < paths.length; first += 6) {
        const page = await browser.open();
        results.push(...await runPage(page, paths.slice(first, first + 6), 'GPS1040'));
        assert.deepStrictEqual(page.errors, []);
        await page.close();
      }
      paths.forEach((file, i) => {
        const expected = runCommandLine(file, 'GPS1040');
        const name = path.basename(file);
        assert.strictEqual(results[i].status, expected.status, name);
        assert.strictEqual(results[i].errors, expected.errors, name);
        if (expected.status === 0) {
          assert.strictEqual(masked(results[i].report), masked(expected.report), name);
        } else {
          assert.strictEqual(results[i].report, null, name);
          assert.strictEqual(expected.report.length, 0, name);
        }
        // Plain words beside the program's: what an offset-control
        // failure means, and that a report counted nothing.
        assert.strictEqual(results[i].plain, rules.statusSentences[expected.status] || '', name);
        const countedNothing = expected.status === 0 && countedIn(expected.report) === 0;
        assert.strictEqual(results[i].notice, countedNothing ? rules.noObservationNotice : '',
                           name);
      });
      const statuses = results.map((result) => result.status);
      for (const status of [0, 5, 7]) assert.ok(statuses.includes(status), String(status));
      assert.ok(results.some((result) => result.notice), 'a run that counted nothing');
    },
  },
  {
    name: 'gives the example\'s report, timed by the browser\'s clock and zone',
    async run(browser) {
      const page = await browser.open();
      const before = await page.evaluate(() => Date.now());
      const [result] = await runPage(page, survey(), 'GPS1040');
      const after = await page.evaluate(() => Date.now());
      // A second of the run's, however long a loaded machine makes it.
      const seconds = [];
      for (let ms = before - before % 1000; ms <= after; ms += 1000) {
        seconds.push(await page.evaluate(zeptorTime, ms));
      }
      const runTime = RUN_TIME.exec(result.report.toString('latin1'))[1];
      assert.ok(seconds.includes(runTime), runTime + ' vs ' + seconds.join(', '));
      assert.match(await page.evaluate(() => String(new Date())), /\+0545/);
      const expected = fs.readFileSync(path.join(ROOT, 'zeptor/testdata/survey.expected'),
                                       'latin1');
      assert.strictEqual(result.report.toString('latin1').replace(RUN_TIME, ''),
                         expected.replace(/^.*\n/, '').replace('out.rpt', 'survey.rpt'));
      await page.close();
    },
  },
  {
    name: 'takes years past 2038 from the clock, and refuses one after 2050',
    needs: 'clock',
    async run(browser) {
      let page = await browser.open({clock: Date.parse('2040-02-29T12:34:56Z')});
      let [result] = await runPage(page, survey());
      assert.strictEqual(RUN_TIME.exec(result.report.toString())[1],
                         'Date: Wed Feb 29, 2040  Time: 18:19:56 pm');
      await page.close();
      page = await browser.open({clock: Date.parse('2051-01-01T00:00:00Z')});
      [result] = await runPage(page, survey());
      assert.strictEqual(result.status, 1);
      assert.strictEqual(result.errors,
                         'Error: Bad data value found for variable Date.year\n' +
                         '       Value = 2051\n       Fix and run again\n');
      await page.close();
    },
  },
  {
    name: 'compares several files, and its CSV holds the reports\' counts',
    async run(browser, engine) {
      const page = await browser.open();
      const files = printFiles();
      const paths = writePrintFiles({'survey.prt': files['survey.prt'],
                                     'many.prt': files['many.prt']});
      const results = await runPage(page, paths);
      assert.strictEqual(await page.count('#comparison th[scope=col]'), 3);
      const csv = (await page.download('#comparison a.download', 0, 'zeptor-counts.csv'))
                      .toString('utf8');
      const rows = csv.trimEnd().split('\r\n');
      assert.strictEqual(rows.length, 1 + 2 * 11);
      // Every count of the CSV stands in its report's rows; the last class
      // takes in every pair.
      results.forEach((result, f) => {
        const text = result.report.toString('latin1');
        const classRows = text.split('\n').filter((l) => /^   (\d\d |low) /.test(l));
        for (let c = 0; c < 11; ++c) {
          const [name, label, total, ...rest] = rows[1 + f * 11 + c].split(',');
          assert.strictEqual(name, path.basename(paths[f]));
          assert.deepStrictEqual(classRows[c].trim().split(/ +/), [label, total]);
          assert.deepStrictEqual(classRows[11 + c].trim().split(/ +/),
                                 [label, ...rest.slice(0, 4)]);
        }
        assert.strictEqual(rows[1 + f * 11 + 10].split(',').pop(), '100.0');
      });
      await page.screenshot(path.join(path.dirname(PAGE), `page-two-files-${engine.name}.png`));
      await page.close();
    },
  },
  {
    name: 'lists the observations as zeptor-pairs does, all and those worse than a class',
    async run(browser) {
      const files = printFiles();
      const paths = writePrintFiles({'survey.prt': files['survey.prt'],
                                     'crlf.prt': files['crlf.prt'],
                                     'garbage.prt': files['garbage.prt'],
                                     'odd-numbers.prt': files['odd-numbers.prt']});
      const page = await browser.open();
      await chooseClass(page, 3);
      await runPage(page, paths);
      for (const [f, file] of paths.entries()) {
        const stem = path.basename(file, '.prt');
        const links = await page.evaluate((n) => [...document.querySelectorAll('a.download')]
            .map((a, i) => ({i, name: a.download, run: [...document.querySelectorAll('.run')]
                .indexOf(a.closest('.run'))}))
            .filter((link) => link.run === n), f);
        const index = (name) => links.find((link) => link.name === name).i;
        const worse = await page.download('a.download', index(`${stem}-worse-than-22.csv`),
                                          `${stem}-worse-than-22.csv`);
        assert.ok(worse.equals(runPairs(file, '22')), stem + ' worse than 22');
        const all = await page.download('a.download', index(`${stem}-observations.csv`),
                                        `${stem}-observations.csv`);
        assert.ok(all.equals(runPairs(file)), stem + ' observations');
      }
      // The example's worst observation leads its table.
      assert.deepStrictEqual(
          await page.evaluate(() => [...document.querySelector('table.worst tbody tr')
              .children].map((cell) => cell.textContent)),
          ['▸', '133', '135', '250000', '1.2', '2352.00', '148.75', 'low', '>=250km', 'worse']);
      await page.close();
    },
  },
  {
    name: 'runs every file again when the accession number changes, and tells apart ' +
          'files of one name',
    async run(browser) {
      const files = printFiles();
      const large = path.join(work, 'large-first.prt');
      largePrintFile(large, 30);
      const [first] = writePrintFiles({'survey.prt': files['survey.prt']});
      const [second] = writePrintFiles({'survey.prt': files['survey.prt']});
      const page = await browser.open();
      await page.fill('#accession', 'GPS1040');
      await page.setFiles('#files', [large, first, second]);
      // A number that cannot be used, while the first file is read, stops
      // it and holds every file until the number is mended.
      await changeAccession(page, 'JOB 7');
      assert.match(await page.text('.run .status', 2), /^Waiting for an accession number/);
      assert.strictEqual(await page.count('.run a.download'), 0);
      await changeAccession(page, 'JOB7');
      await page.waitUntil(runsDone, 3);
      const results = await pageResults(page, 0, 3);
      assert.deepStrictEqual(results.map((result) => result.name),
                             ['large-first.rpt', 'survey.rpt', 'survey (2).rpt']);
      [large, first, second].forEach((file, f) => {
        const expected = runCommandLine(file, 'JOB7', results[f].name);
        assert.strictEqual(masked(results[f].report), masked(expected.report), results[f].name);
      });
      const names = () => page.evaluate(() => [...document.querySelectorAll(
          '.run h3, #comparison th[scope=col], .run a[download$="observations.csv"]')]
          .map((node) => node.textContent + (node.download ? ' ' + node.download : '')));
      assert.deepStrictEqual((await names()).filter((name) => !/large/.test(name)), [
        'survey.prt', 'Download all 44 observations (CSV) survey-observations.csv',
        'survey.prt (2)', 'Download all 44 observations (CSV) survey (2)-observations.csv',
        'Order class', 'survey.prt', 'survey.prt (2)']);
      // Runs removed, one and then all.
      await page.evaluate(() => document.querySelectorAll('.run button.remove')[0].click());
      assert.deepStrictEqual(await names(), [
        'survey.prt', 'Download all 44 observations (CSV) survey-observations.csv',
        'survey.prt (2)', 'Download all 44 observations (CSV) survey (2)-observations.csv',
        'Order class', 'survey.prt', 'survey.prt (2)']);
      await page.evaluate(() => document.getElementById('remove-all').click());
      assert.strictEqual(await page.count('.run'), 0);
      assert.strictEqual(await page.count('#comparison *'), 0);
      await page.close();
      fs.rmSync(large);
    },
  },
  {
    name: 'opens a worst observation to the print file\'s own lines, or says the file is gone',
    async run(browser) {
      const [file] = survey();
      const page = await browser.open();
      await runPage(page, [file]);
      const open = async (row) => {
        await page.evaluate((n) => document.querySelectorAll('table.worst .open-lines')[n].click(),
                            row);
        await page.waitUntil((n) => {
          const shown = document.querySelectorAll('pre.file-lines')[n];
          return shown && shown.textContent !== 'Reading…';
        }, row);
        return page.text('pre.file-lines', row);
      };
      // The worst, at lines 133 and 135, from three lines before.
      const lines = fs.readFileSync(file, 'latin1').split('\n');
      assert.strictEqual(await open(0), [130, 131, 132, 133, 134, 135]
          .map((n) => `${n} │ ${lines[n - 1]}\n`).join(''));
      assert.match(await page.text('pre.file-lines'), /OBS {3}17 .* RIVERTON/);
      fs.rmSync(file);
      assert.strictEqual(await open(1), 'The print file can no longer be read: it was ' +
                                        'changed or removed since it was chosen.');
      await page.close();
    },
  },
  {
    name: 'fits a 390 px wide screen: whole titles, rows of one height, tables that scroll, ' +
          'chart labels of 10 px',
    async run(browser, engine, t) {
      const page = await browser.open({width: 390});
      const width = await page.evaluate(() => window.innerWidth);
      if (width !== 390) {
        await page.close();
        return t.skip(`${engine.name}'s window is never narrower than ${width} px`);
      }
      await chooseClass(page, 3);
      const files = printFiles();
      await runPage(page, writePrintFiles({'survey.prt': files['survey.prt'],
                                           'many.prt': files['many.prt']}));
      const layout = await page.evaluate(() => {
        const view = document.documentElement.clientWidth;
        const box = document.querySelector('.table-box');
        const labelPixels = [...document.querySelectorAll('.chart > svg')].flatMap((svg) => {
          const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
          return [...svg.querySelectorAll('text')].map((text) =>
            parseFloat(getComputedStyle(text).fontSize) * scale);
        });
        return {
          pageWidth: document.documentElement.scrollWidth, view,
          cutTitles: [...document.querySelectorAll('.table-title')].filter((title) =>
            title.getBoundingClientRect().right > view || title.scrollWidth > title.clientWidth)
              .map((title) => title.textContent),
          rowHeights: [...new Set([...document.querySelectorAll('table.worst tbody tr')]
              .map((row) => Math.round(row.getBoundingClientRect().height)))],
          tableScrolls: box.scrollWidth > box.clientWidth,
          smallestLabel: Math.min(...labelPixels),
        };
      });
      assert.strictEqual(layout.pageWidth, layout.view);
      assert.deepStrictEqual(layout.cutTitles, []);
      assert.strictEqual(layout.rowHeights.length, 1, layout.rowHeights.join(' '));
      assert.ok(layout.tableScrolls);
      assert.ok(layout.smallestLabel >= 10, `labels of ${layout.smallestLabel} px`);
      await page.screenshot(path.join(path.dirname(PAGE), `page-390-${engine.name}.png`));
      await page.close();
    },
  },
  {
    name: 'shows the runs and the comparison anew when the required class changes',
    async run(browser) {
      const files = printFiles();
      const page = await browser.open();
      await runPage(page, writePrintFiles({'survey.prt': files['survey.prt'],
                                           'many.prt': files['many.prt']}));
      const shown = () => page.evaluate(() => ({
        sentences: [...document.querySelectorAll('.requirement')].map((p) => p.textContent),
        marked: document.querySelectorAll('table.worst tr.worse').length,
        row: [...document.querySelectorAll('#comparison tr.required > *')]
            .map((cell) => cell.textContent),
        csvHead: document.querySelector('#comparison a.download') !== null,
      }));
      assert.deepStrictEqual(await shown(),
                             {sentences: [], marked: 0, row: [], csvHead: true});
      await chooseClass(page, 3);
      const at22 = await shown();
      assert.deepStrictEqual(at22.sentences, [
        '12 of 44 observations (27.3%) are class 22 or better; 32 are worse.',
        '12345 of 12345 observations (100.0%) are class 22 or better; 0 are worse.']);
      assert.strictEqual(at22.marked, 20);
      assert.deepStrictEqual(at22.row, ['class 22 or better', '27.3%', '100.0%']);
      const csv = (await page.download('#comparison a.download', 0, 'zeptor-counts.csv'))
                      .toString('utf8').split('\r\n');
      assert.match(csv[0], /,class 22 or better %$/);
      assert.match(csv[1], /^survey\.prt,11,.*,27\.3$/);
      await chooseClass(page, 9);
      assert.deepStrictEqual((await shown()).row, ['class 52 or better', '93.2%', '100.0%']);
      await chooseClass(page, '');
      assert.deepStrictEqual(await shown(),
                             {sentences: [], marked: 0, row: [], csvHead: true});
      await page.close();
    },
  },
  {
    name: 'prints a record that stands alone: each file on a page of its own, every page ' +
          'headed by the accession and the date of printing, on A4 and Letter',
    needs: 'print',
    async run(browser, engine) {
      const files = printFiles();
      const page = await browser.open();
      await chooseClass(page, 3);
      const paths = writePrintFiles({'survey.prt': files['survey.prt'],
                                     'crlf.prt': files['crlf.prt']});
      await runPage(page, paths, 'GPS1040');
      // A number changed once the files ran heads every page and report.
      await changeAccession(page, 'GPS1041');
      await page.waitUntil(runsDone, 2);
      const reports = paths.map((file) => masked(runCommandLine(file, 'GPS1041').report)
          .split('\n').filter((line) => line.trim() && !line.startsWith('<run time>'))
          .map((line) => line.replace(/ +/g, ' ').trim()));
      const bounds = (key) => rules.classes.map((c) => (c[key] === null ? '–' : c[key]))
          .join(' ');
      for (const format of ['A4', 'Letter']) {
        const pdf = path.join(path.dirname(PAGE), `page-printed-${engine.name}-${format}.pdf`);
        // A second after the page last named a time, so that only the
        // time of printing passes.
        await new Promise((resolve) => setTimeout(resolve, 1100));
        const before = Math.floor(await page.evaluate(() => Date.now()) / 1000) * 1000;
        await page.pdf(pdf, format);
        // The time of printing, which the page set as it was printed.
        const printed = /Printed (\S+ \S+)/.exec(await page.text('#print-header'))[1];
        assert.ok(await page.evaluate((time) => Date.parse(time.replace(' ', 'T')), printed) >=
                  before, printed);
        const pages = pdfPages(pdf);
        // The title, the classes' bounds and the first file, the second
        // file, and the comparison.
        assert.strictEqual(pages.length, 3, format);
        pages.forEach((text, n) => {
          assert.match(text, new RegExp(`^zeptor 2\\.6 · Accession number: GPS1041 ` +
                                        `Printed ${printed}\n`), `page ${n + 1}`);
          // Page margin boxes, which Firefox does not have.
          if (engine.name === 'chromium') {
            assert.match(text, new RegExp(`\nPage ${n + 1} of ${pages.length}$`));
          }
        });
        assert.match(pages[0], /\nzeptor 2\.6\nAccession number: GPS1041\nRequired class: 22\n/);
        assert.ok(pages[0].includes(`Class ${rules.classes.map((c) => c.label).join(' ')}\n` +
                                    `From ${bounds('ratioFrom')}\nBelow ${bounds('ratioBelow')}`),
                  pages[0]);
        paths.forEach((file, f) => {
          const name = path.basename(file);
          assert.match(pages[f], new RegExp(`\\n${name.replace('.', '\\.')}\\n` +
                                            `${fs.statSync(file).size} bytes, last modified ` +
                                            '.*; 44 observations counted\\.\\n' +
                                            '12 of 44 observations \\(27\\.3%\\)'));
          for (const line of reports[f]) assert.ok(pages[f].includes(line), `${name}: ${line}`);
          // The last row of the spacing table on its heading's page.
          assert.match(pages[f], /Distribution of Accuracies by Station Spacing\n(.*\n)+low 0 0 /);
          assert.match(pages[f], new RegExp('\\nDistance line Error line Distance \\(m\\) ' +
                                            'Standard error \\(m\\) Accuracy \\(mm\\) ' +
                                            'Ratio Class Spacing Worse than 22'));
        });
        assert.match(pages[2], /\nComparison\n/);
        for (const label of ['Choose print files', 'Accession (job) number', 'GPS1040',
                             'Required order class', 'No requirement', 'Download',
                             'Exit status', 'Remove']) {
          assert.ok(!pages.join('\n').includes(label), label);
        }
        if (format === 'A4') {
          spawnSync('pdftoppm', ['-png', '-r', '60', pdf,
                                 path.join(path.dirname(PAGE), `page-printed-${engine.name}`)]);
        }
      }
      await page.close();
    },
  },
  {
    name: 'downloads the report with LF line ends',
    async run(browser) {
      const page = await browser.open();
      const [result] = await runPage(page, survey());
      assert.ok(!result.report.includes('\r'));
      await page.close();
    },
  },
  {
    name: 'downloads the report with CR LF line ends on Windows',
    needs: 'platform',
    async run(browser) {
      const page = await browser.open({windows: true});
      const [result] = await runPage(page, survey());
      const text = result.report.toString('latin1');
      assert.strictEqual(text.split('\r\n').length, text.split('\n').length);
      assert.ok(text.endsWith('\r\n'));
      await page.close();
    },
  },
  {
    name: 'is usable from the keyboard, and holds the files while the accession is two words',
    async run(browser) {
      const page = await browser.open();
      await page.pressTab();
      assert.strictEqual(await page.activeId(), 'accession');
      await page.type('GPS 1040');
      await page.pressTab();
      assert.strictEqual(await page.activeId(), 'required-class');
      await page.pressTab();
      assert.strictEqual(await page.activeId(), 'files');
      await page.setFiles('#files', survey());
      assert.match(await page.text('#accession-error'), /One word/);
      assert.match(await page.text('.run .status'), /^Waiting for an accession number/);
      assert.strictEqual(await page.count('.run:not([aria-busy])'), 0);
      await page.fill('#accession', '');
      await chooseClass(page, 3);
      await runPage(page, survey());
      // On from the file input: the runs' buttons, the report, the
      // downloads and the tables, whose rows open.
      await page.evaluate(() => document.getElementById('files').focus());
      const reached = [];
      for (let i = 0; i < 10; ++i) {
        await page.pressTab();
        reached.push(await page.evaluate(() => (document.activeElement.querySelector(
            'table.worst') ? 'table' : document.activeElement.className ||
          document.activeElement.tagName.toLowerCase())));
      }
      for (const part of ['remove', 'report', 'table', 'open-lines']) {
        assert.ok(reached.includes(part), reached.join(' '));
      }
      await page.close();
    },
  },
  {
    name: 'reads a 300 MB file in slices: memory as for 1 MB, a moving progress bar',
    async run(browser, engine) {
      const file = path.join(work, 'large.prt');
      const pairs = largePrintFile(file, 300);
      const page = await browser.open();
      // With the observations against a class kept and listed.
      await chooseClass(page, 0);
      const small = path.join(work, 'small.prt');
      largePrintFile(small, 1);
      await runPage(page, [small]);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const baseline = browser.memory();
      let peak = baseline;
      const progress = new Set();
      await page.setFiles('#files', [file]);
      while (await page.count('.run[aria-busy]')) {
        peak = Math.max(peak, browser.memory());
        progress.add(await page.evaluate(() => {
          const bars = document.querySelectorAll('.run progress');
          return bars[bars.length - 1].value / bars[bars.length - 1].max;
        }));
        await new Promise((resolve) => setTimeout(resolve, 200));
      }
      const report = await page.text('.run pre.report', 1);
      assert.match(report, new RegExp(`\\n   11\\s+${pairs}\\n`));
      assert.match(await page.text('.run .observations', 1),
                   new RegExp(`the worst ${rules.worstPairLimit} of ${pairs}; zeptor-pairs lists them all`));
      assert.ok([...progress].some((share) => share > 0 && share < 1),
                'progress: ' + [...progress].join(' '));
      if (engine.can.memory) {
        console.log(`${engine.name} memory: ${baseline} KiB after a small file, ` +
                    `peak ${peak} KiB during ${pairs} pairs`);
        assert.ok(peak - baseline < 32 * 1024, `grew by ${peak - baseline} KiB`);
      }
      await page.close();
      fs.rmSync(file);
    },
  },
  {
    name: 'reads on in slices when a file\'s byte stream stops answering',
    needs: 'stall',
    async run(browser) {
      const file = path.join(work, 'stalled.prt');
      largePrintFile(file, 6);
      const page = await browser.open({stallAfter: 3 << 20});
      const [result] = await runPage(page, [file]);
      assert.strictEqual(masked(result.report), masked(runCommandLine(file).report));
      assert.deepStrictEqual(page.errors, []);
      await page.close();
    },
  },
  {
    name: 'says so when the program cannot be compiled, and fails each file',
    needs: 'hooks',
    async run(browser) {
      const page = await browser.open({failCompile: true});
      assert.match(await page.text('#page-status'), /^The program could not be started: /);
      await page.setFiles('#files', survey());
      await page.waitUntil(runsDone, 1);
      assert.match(await page.text('.run .status'),
                   /^The run failed: The program could not be started: /);
      await page.close();
    },
  },
  {
    name: 'ends a run whose reading fails in the page, tells the worker, runs the next',
    needs: 'hooks',
    async run(browser) {
      const page = await browser.open({throwOnFirstSlice: true});
      const paths = writePrintFiles({'first.prt': printFiles()['survey.prt'],
                                     'second.prt': printFiles()['survey.prt']});
      await page.setFiles('#files', paths);
      await page.waitUntil(runsDone, 2);
      assert.strictEqual(await page.text('.run .status', 0),
                         'The run failed: slice refused by the test');
      assert.strictEqual(await page.text('.run .status', 1),
                         'Exit status 0: report written to second.rpt.');
      const posted = await page.evaluate(() => window.postedTypes);
      assert.deepStrictEqual(posted.slice(0, 3), ['run', 'slice', 'abandon']);
      await page.close();
    },
  },
  {
    name: 'stops reading a file whose scan has stopped, or whose run was removed',
    needs: 'hooks',
    async run(browser) {
      const file = path.join(work, 'stops.prt');
      fs.writeFileSync(file, 'title\n\tPROGRAM OMBRIX\n' + 'x'.repeat(20 << 20));
      let page = await browser.open({watchCancel: true});
      const [result] = await runPage(page, [file]);
      assert.strictEqual(result.status, 5);
      assert.strictEqual(await page.evaluate(() => window.streamCancelled), true);
      await page.close();
      fs.rmSync(file);
      const large = path.join(work, 'removed.prt');
      largePrintFile(large, 100);
      page = await browser.open({watchCancel: true});
      await page.setFiles('#files', [large]);
      await page.waitUntil(() => document.querySelector('.run progress').value > 0);
      await page.evaluate(() => document.querySelector('.run button.remove').click());
      await page.waitUntil(() => window.streamCancelled);
      assert.strictEqual(await page.count('.run'), 0);
      await page.close();
      fs.rmSync(large);
    },
  },
  {
    name: 'says the command line\'s read error for a file gone before it is read',
    async run(browser) {
      const page = await browser.open();
      // The second file waits for the first, and is removed meanwhile.
      const first = path.join(work, 'first.prt');
      largePrintFile(first, 300);
      const [gone] = writePrintFiles({'gone.prt': printFiles()['survey.prt']});
      await page.setFiles('#files', [first, gone]);
      fs.rmSync(gone);
      // Only a removal while the first file still runs tests anything.
      const inTime = await page.evaluate(
          () => document.querySelector('.run').hasAttribute('aria-busy'));
      await page.waitUntil(runsDone, 2);
      if (inTime) {
        assert.strictEqual(await page.text('.run .status', 1), 'Exit status 1: no report.');
        assert.strictEqual(await page.text('.run pre.errors', 0),
                           'Error: Cannot read input file:  gone.prt\n');
      } else {
        console.log('the first file ended before the second was removed: nothing tested');
      }
      await page.close();
      fs.rmSync(first);
    },
  },
  {
    name: 'makes no network request, forbids connections, logs no error',
    async run(browser) {
      const page = await browser.open();
      const policy = await page.attribute('meta[http-equiv=Content-Security-Policy]', 'content');
      assert.match(policy, /default-src 'none'/);
      assert.match(policy, /connect-src 'none'/);
      // Only the page's own script runs, known by its hash.
      assert.match(policy, /script-src 'sha256-[A-Za-z0-9+/]{43}=' /);
      assert.doesNotMatch(policy, /script-src[^;]*'unsafe-inline'/);
      await runPage(page, survey());
      assert.deepStrictEqual(page.errors, []);
      const elsewhere = page.requests.filter((url) => !/^(file|blob|data):/.test(url));
      assert.deepStrictEqual(elsewhere, []);
      await page.close();
    },
  },
];

for (const engine of engines()) {
  describe(engine.name, {concurrency: 1}, () => {
    let browser;
    before(async () => { browser = await engine.launch(work); });
    after(async () => { if (browser) await browser.close(); });
    for (const c of CASES) {
      const skip = c.needs && !engine.can[c.needs] ?
        `${engine.name}'s driver cannot do what this needs: ${c.needs}` : false;
      test(c.name, {skip, timeout: 600000}, (t) => c.run(browser, engine, t));
    }
  });
}
