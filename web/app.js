// The page: takes print files, an accession number and a required order
// class, runs zeptor on each file in turn, and shows each run and, with
// several reports, their comparison. A change of the required class shows
// them all anew without reading the files again; a change of the
// accession number runs them all again, so that no report carries a
// number that the field does not show. A run can be removed, or all.
//
// Takes: ZeptorRunClient (run_client.js), ZeptorView (view.js),
// ZeptorRender (render.js), ZeptorPrintRecord (print_record.js) and the
// page's elements, among them the rules it shares with the program.
// Gives: nothing.
((client, view, render, printRecord) => {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const rules = JSON.parse($('rules').textContent);
  // Downloads get the line ends of the user's system; navigator.platform
  // only where the engine has no userAgentData.
  const onWindows = navigator.userAgentData ?
    navigator.userAgentData.platform === 'Windows' :
    /^Win/.test(navigator.platform || '');
  const HELD = 'Waiting for an accession number that can be used.';

  // The chosen files in the page's order, each {file, number (among the
  // files of its name), names (view.namesFor()), section (the elements of
  // render.runSection()), state ('waiting', 'running' or 'done') and run
  // (what render.showOutcome() kept, or null)}.
  const entries = [];
  let running = null;  // the entry being run, and the controller that stops it
  // The accession number the runs are given, and whether the field's
  // value can be used.
  let accession = '';
  let accessionUsable = true;

  // The required order class, an index, or null for none.
  const requiredClass = () => ($('required-class').value === '' ?
    null : Number($('required-class').value));

  const record = printRecord.start({
    header: $('print-header'), marginStyle: $('print-margins'),
    settings: $('print-settings'), legend: $('class-legend'),
  }, rules, $('version').textContent);
  function showPrintSettings() {
    const c = requiredClass();
    record.showSettings(accession, c === null ? null : rules.classes[c].label);
  }

  const runner = client.start($('worker-source').textContent, {
    rules,
    // The time is for measurements.
    onReady: () => {
      document.body.dataset.ready = String(Math.round(performance.now()));
    },
    onWorkerFailure: (sentence) => {
      $('page-status').textContent = sentence;
      document.body.dataset.ready = 'failed';
    },
  });

  // Returns a function that shows how far a run has got on `bar`, at most
  // every PROGRESS_MS: WebKit would otherwise spend a good part of a large
  // file's time drawing a bar that moves every few milliseconds.
  const PROGRESS_MS = 100;
  function progressShower(bar) {
    let shown = -Infinity;  // when the bar last moved
    return (done) => {
      const now = performance.now();
      if (now - shown < PROGRESS_MS) return;
      bar.value = done;
      shown = now;
    };
  }

  const reports = () => entries.filter((entry) => entry.run).map((entry) => entry.run);
  const showComparison = () =>
    render.showComparison($('comparison'), reports(), requiredClass());

  // Runs the first file waiting, unless one is running or the accession
  // number cannot be used.
  function runNext() {
    const entry = entries.find((waiting) => waiting.state === 'waiting');
    if (running || !accessionUsable || !entry) return;
    const stopper = new AbortController();
    running = {entry, stopper};
    entry.state = 'running';
    entry.section.status.textContent = 'Reading…';
    runner.run(entry.file, entry.names.outputName, accession,
               progressShower(entry.section.progress), stopper.signal)
        .then((result) => {
          entry.run = render.showOutcome(entry.section, entry.file, entry.names, result, rules,
                                         onWindows);
          if (entry.run) render.showObservations(entry.run, requiredClass());
          showComparison();
        }, (error) => {
          if (stopper.signal.aborted) return;
          render.endSection(entry.section,
                            'The run failed: ' + ((error && error.message) || error));
        })
        .finally(() => {
          if (stopper.signal.aborted) return;  // whoever stopped it goes on
          entry.state = 'done';
          running = null;
          runNext();
        });
  }

  function stopRunning() {
    if (!running) return;
    running.stopper.abort();
    running = null;
  }

  // Gives `entry` a fresh section, waiting to run.
  function resetEntry(entry) {
    const section = render.runSection(entry.file, entry.names.shown, () => remove(entry));
    entry.section.article.replaceWith(section.article);
    Object.assign(entry, {section, state: 'waiting', run: null});
    if (!accessionUsable) section.status.textContent = HELD;
  }

  function runAllAgain() {
    stopRunning();
    entries.forEach(resetEntry);
    showComparison();
    runNext();
  }

  // Applies the accession field's value: one word, or none, that the runs
  // were not given runs every file again with it; one that cannot be used
  // holds every file, without a report, until it is mended or cleared.
  function applyAccession() {
    const value = $('accession').value;
    const usable = !/\s/.test(value);
    if (usable === accessionUsable && value === accession) return;
    accessionUsable = usable;
    $('accession-error').textContent = usable ? '' :
      'One word, without blanks (for example GPS1040). The files chosen wait until ' +
      'it is mended or cleared.';
    if (usable) accession = value;
    showPrintSettings();
    runAllAgain();
  }

  // Removes `entry` from the page, stopping its run; the keyboard's focus
  // goes to the next run's button, or to the file chooser.
  function remove(entry) {
    if (running && running.entry === entry) stopRunning();
    const at = entries.indexOf(entry);
    entries.splice(at, 1);
    entry.section.article.remove();
    const next = entries[Math.min(at, entries.length - 1)];
    (next ? next.section.article.querySelector('button.remove') : $('files')).focus();
    showRunsControls();
    showComparison();
    runNext();
  }

  function removeAll() {
    stopRunning();
    for (const entry of entries) entry.section.article.remove();
    entries.length = 0;
    $('files').focus();
    showRunsControls();
    showComparison();
  }

  const showRunsControls = () => { $('remove-all').hidden = entries.length === 0; };

  // Adds `files` to the runs, each told apart from the files of its name.
  function takeFiles(files) {
    applyAccession();  // as the field shows it, whether or not it was left
    for (const file of files) {
      const numbers = entries.filter((entry) => entry.file.name === file.name)
          .map((entry) => entry.number);
      const number = Math.max(0, ...numbers) + 1;
      const names = view.namesFor(file.name, number);
      const entry = {file, number, names, state: 'waiting', run: null};
      entry.section = render.runSection(file, names.shown, () => remove(entry));
      if (!accessionUsable) entry.section.status.textContent = HELD;
      $('results').append(entry.section.article);
      entries.push(entry);
    }
    if (!accessionUsable) $('accession').focus();
    showRunsControls();
    runNext();
  }

  $('accession').addEventListener('change', applyAccession);
  $('accession').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') applyAccession();
  });
  $('required-class').addEventListener('change', () => {
    showPrintSettings();
    for (const run of reports()) render.showObservations(run, requiredClass());
    showComparison();
  });
  $('remove-all').addEventListener('click', removeAll);
  // The chooser is emptied at once, so that the same file can be chosen
  // again; the runs show what was chosen.
  $('files').addEventListener('change', (event) => {
    takeFiles([...event.target.files]);
    event.target.value = '';
  });
  const dropZone = $('choose');
  dropZone.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('dropping');
  });
  dropZone.addEventListener('dragleave', () => dropZone.classList.remove('dropping'));
  dropZone.addEventListener('drop', (event) => {
    event.preventDefault();
    dropZone.classList.remove('dropping');
    takeFiles([...event.dataTransfer.files]);
  });
})(ZeptorRunClient, ZeptorView, ZeptorRender, ZeptorPrintRecord);
