// The page's worker: runs zeptor, compiled to WebAssembly, once per print
// file, in a fresh instance of the program. The page reads the file and
// hands it over in slices; the worker feeds each to the program as it
// comes, and answers each with how far the run has got. The messages are
// those of protocol.js.
//
// Takes: createZeptor (the program's glue, before this script) and
// ZeptorProtocol (protocol.js). Gives: nothing; it speaks only through
// messages.
((createZeptor, protocol) => {
  'use strict';

  const {MESSAGES} = protocol;

  // The program's glue would fetch its own data: URI, which the page's
  // Content-Security-Policy refuses (and Firefox logs); without fetch it
  // decodes the URI itself.
  self.fetch = undefined;

  // The compiled program, kept after the first instance: a fresh instance
  // costs little, a fresh compile much more.
  let compiled = null;
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (source, imports) => {
    if (source instanceof WebAssembly.Module) return instantiate(source, imports);
    const result = await instantiate(source, imports);
    compiled = result.module;
    return result;
  };

  // Makes a fresh instance of the program; after the first, from the kept
  // compile. Rejects when it cannot be made.
  function createInstance(options) {
    if (!compiled) return createZeptor(options);
    return new Promise((resolve, reject) => {
      createZeptor({...options, instantiateWasm: (imports, receiveInstance) => {
        instantiate(compiled, imports)
            .then((instance) => receiveInstance(instance, compiled), reject);
        return {};
      }}).then(resolve, reject);
    });
  }

  // The run in progress: its program instance, the page's rules, its error
  // stream's bytes, where its slices go, how many bytes it has had, and
  // whether it wants more.
  let run = null;

  // Calls the run's program. A fatal error exits the instance, which throws
  // its exit status: returns {status} then, else {value}.
  function call(name, returnType, argTypes = [], args = []) {
    try {
      return {value: run.program.ccall(name, returnType, argTypes, args)};
    } catch (error) {
      if (error && error.name === 'ExitStatus') return {status: error.status};
      throw error;
    }
  }

  const number = (program, name) => program.ccall(name, 'number');

  // The `count` unsigned integers of `width` bytes each at `address`,
  // little-endian as WebAssembly keeps them, as numbers: exact below 2^53,
  // which no count or byte offset of a file reaches. The program's counts
  // and byte offsets are read through it alone, at the width that the
  // rules give.
  function unsignedIntegers(program, address, count, width) {
    const bytes = program.HEAPU8;
    const values = new Float64Array(count);
    for (let i = 0; i < count; ++i) {
      let value = 0;
      for (let b = width - 1; b >= 0; --b) value = value * 256 + bytes[address + i * width + b];
      values[i] = value;
    }
    return values;
  }

  // The counts of a finished run per order class: {total, bySpacing: [the
  // counts in each spacing range]}.
  function countsOf(program, rules) {
    const countsAt = (address) =>
      Array.from(unsignedIntegers(program, address, rules.classes.length, rules.countBytes));
    return {
      total: countsAt(number(program, 'zeptorTotalCounts')),
      bySpacing: rules.spacingRanges.map((_, range) => countsAt(
          program.ccall('zeptorSpacingRangeCounts', 'number', ['number'], [range]))),
    };
  }

  // Copies `count` elements of `type` out of the program's memory at what
  // the call `name` returns.
  const copied = (program, name, Type, count) => {
    const first = program.ccall(name, 'number');
    return new Type(program.HEAPU8.buffer, first, count).slice();
  };

  // The worst observations of a finished run as the program lists them
  // (page_run.cc): their CSV's bytes, where each row starts, each row's
  // order class, the rows worst first and each row's byte offsets of its
  // two lines, with how many a run keeps.
  function observationsOf(program, rules) {
    const count = number(program, 'zeptorObservationCount');
    const offsets = (name) =>
      unsignedIntegers(program, number(program, name), count, rules.countBytes);
    return {
      limit: rules.worstPairLimit,
      csv: copied(program, 'zeptorObservationCsv', Uint8Array,
                  number(program, 'zeptorObservationCsvSize')),
      rowStarts: copied(program, 'zeptorRowStarts', Uint32Array, count),
      rowClasses: copied(program, 'zeptorRowClasses', Uint8Array, count),
      worstFirst: copied(program, 'zeptorWorstFirst', Uint32Array, count),
      distanceOffsets: offsets('zeptorDistanceOffsets'),
      errorOffsets: offsets('zeptorErrorOffsets'),
    };
  }

  async function start({id, name, outputName, accession, rules}) {
    const errors = [];
    const program = await createInstance({
      preRun: [(module) => {
        // No standard input and no standard output; the error stream is kept.
        module.FS.init(() => null, () => {}, (byte) => {
          if (byte !== null) errors.push(byte);
        });
      }],
    });
    run = {id, program, rules, errors, outputName, slice: 0, done: 0, more: true};
    const started = call('zeptorStart', 'number',
                         ['string', 'string', 'string', 'number'],
                         [name, outputName, accession, protocol.SLICE_BYTES]);
    if ('status' in started) return end(started.status);
    run.slice = started.value;
  }

  const isCurrent = (id) => run !== null && run.id === id;

  // Feeds the first `size` bytes of `bytes` and hands the buffer back.
  function feed({id, bytes, size}) {
    if (!isCurrent(id)) return;  // the run has already ended
    if (run.more) {
      run.program.HEAPU8.set(new Uint8Array(bytes, 0, size), run.slice);
      const fed = call('zeptorFeed', 'boolean', ['number'], [size]);
      if ('status' in fed) return end(fed.status);
      run.more = fed.value;
    }
    run.done += size;
    postMessage({id, type: MESSAGES.FED, done: run.done, more: run.more, bytes}, [bytes]);
  }

  function finish({id}) {
    if (!isCurrent(id)) return;
    const finished = call('zeptorFinish', 'number');
    if ('status' in finished) return end(finished.status);
    const {program, rules} = run;
    const report = program.ccall('zeptorReport', 'number');
    end(0, {report: program.HEAPU8.slice(report, report + finished.value),
            counts: countsOf(program, rules), observations: observationsOf(program, rules)});
  }

  // The page gave the run up.
  function abandon({id}) {
    if (isCurrent(id)) run = null;
  }

  function readFailed({id}) {
    if (isCurrent(id)) end(call('zeptorReadFailed', null).status);
  }

  // Ends the run with its exit status and, after a report, what the run
  // gave: its bytes, counts and observations.
  function end(status, given = null) {
    const {id, errors, outputName} = run;
    run = null;
    const observations = given && given.observations;
    const moved = observations ? [observations.csv, observations.rowStarts,
                                  observations.rowClasses, observations.worstFirst,
                                  observations.distanceOffsets, observations.errorOffsets]
        .map((array) => array.buffer) : [];
    postMessage({id, type: MESSAGES.DONE, result: {
      status, errors: new Uint8Array(errors), outputName, report: null, counts: null,
      observations: null, ...given}}, moved);
  }

  const handlers = {[MESSAGES.RUN]: start, [MESSAGES.SLICE]: feed, [MESSAGES.END]: finish,
                    [MESSAGES.READ_FAILED]: readFailed, [MESSAGES.ABANDON]: abandon};

  // Messages are handled one after another, each after the last one's
  // program calls.
  let queue = Promise.resolve();
  self.onmessage = ({data}) => {
    queue = queue.then(() => handlers[data.type](data)).catch((error) => {
      run = null;
      postMessage({id: data.id, type: MESSAGES.FAILED, message: String(error)});
    });
  };

  // Compiles the program at once, so that the first file need not wait.
  createZeptor().then(
      () => postMessage({type: MESSAGES.READY}),
      (error) => postMessage({type: MESSAGES.FAILED, message: String(error)}));
})(createZeptor, ZeptorProtocol);
