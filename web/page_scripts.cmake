# The page's scripts, each an object that those after it may take, in the
# order they run: the page's own script, and the worker's after the
# program's glue. The build and the step that assembles the page both
# read them here.
set(page_scripts protocol.js view.js observations.js chart.js file_lines.js
    slice_reader.js run_client.js render.js print_record.js app.js)
set(worker_scripts protocol.js worker.js)
