// The rules the built page shares with the program (page_rules.cc), read
// out of the page as its own script reads them.
'use strict';
const fs = require('node:fs');
const {PAGE} = require('./engines.js');

const page = fs.readFileSync(PAGE, 'utf8');
const json = /<script type="application\/json" id="rules">([^]*?)<\/script>/.exec(page)[1];

module.exports = JSON.parse(json);
