// What paper adds to the page, so that a printed record stands on its own:
// a header on every printed page with the accession number, when one was
// given, and the date and time of printing; under the title the runs'
// settings and what the order classes mean, from the program's class
// table. Page numbers are the style's (style.css).
//
// Takes: ZeptorView (view.js), ZeptorRender (render.js) and the page's
// elements. Gives: ZeptorPrintRecord, {start(elements, rules, version) ->
// {showSettings(accession, requiredLabel)}}.
const ZeptorPrintRecord = ((view, render) => {
'use strict';

const {element} = render;

// Whether the browser prints CSS page margin boxes: the header then goes
// in the top margin of every page, as the page numbers go in the bottom
// one. Elsewhere it heads every page's content (style.css).
const MARGIN_BOXES = typeof CSSMarginRule !== 'undefined';

// `text` as a CSS string.
const cssString = (text) => '"' + text.replace(/["\\]/g, '\\$&') + '"';

// What the order classes mean: the ratio, and each class's bounds.
function classLegend(rules) {
  const table = element('table', {class: 'class-legend'});
  table.append(element('caption', {}, 'Order classes: the standard error at 95% (mm) over ' +
                       'the square root of the spacing (km), from a class\'s first bound up ' +
                       'to, not including, its second'));
  const row = (heading, cells) => {
    const line = element('tr');
    line.append(element('th', {scope: 'row'}, heading),
                ...cells.map((text) => element('td', {}, text)));
    return line;
  };
  const bound = (value) => (value === null ? '–' : String(value));
  table.append(row('Class', rules.classes.map((c) => c.label)),
               row('From', rules.classes.map((c) => bound(c.ratioFrom))),
               row('Below', rules.classes.map((c) => bound(c.ratioBelow))));
  return table;
}

// Fills the record's parts among `elements` ({header, marginStyle,
// settings, legend}) for the page of zeptor `version`, and keeps the date
// of printing up to date.
function start(elements, rules, version) {
  let accessionGiven = '';
  const showHeader = () => {
    const left = `zeptor ${version}` +
                 (accessionGiven ? ` · Accession number: ${accessionGiven}` : '');
    const right = 'Printed ' + view.localTime(Date.now());
    const line = element('div', {class: 'print-header-line'});
    line.append(element('span', {}, left), element('span', {}, right));
    elements.header.replaceChildren(line);
    elements.marginStyle.textContent = MARGIN_BOXES ?
      `@page { @top-left { content: ${cssString(left)}; font-size: 8pt; } ` +
      `@top-right { content: ${cssString(right)}; font-size: 8pt; } }` : '';
  };
  document.documentElement.classList.toggle('margin-boxes', MARGIN_BOXES);
  elements.legend.replaceChildren(classLegend(rules));
  showHeader();
  window.addEventListener('beforeprint', showHeader);

  // The settings the runs were given, under the title: the accession
  // number, where there is one, and the required class (its label, or
  // null for none).
  function showSettings(accession, requiredLabel) {
    accessionGiven = accession;
    const lines = [];
    if (accession) lines.push('Accession number: ' + accession);
    if (requiredLabel !== null) lines.push('Required class: ' + requiredLabel);
    elements.settings.replaceChildren(...lines.map((line) => element('p', {}, line)));
    showHeader();
  }
  return {showSettings};
}

return {start};
})(ZeptorView, ZeptorRender);
