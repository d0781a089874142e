// Reads a cutting file (TXT, TAC, GGT or ISO) with gcode-parser and checks it word by
// word against the cut paths the job built: CR LF lines, piece numbers N1, N2 ... in
// order, M15 after each number line, M14 after each path's first point, M19 only before
// a path's last point, M15 after each path, every coordinate within one unit.
// Usage: node cut_file_check.js <node_modules dir> <file> <expected.json>
// expected.json: [[path, ...] per piece], a path being [[x, y], ...] in file units; or
// count:<n> for the form and the piece count alone; or dump for the form alone, the
// paths then printed as read: a line "P" per piece, and per path "L <1 when it ends in
// a slit, else 0> x y x y ...".
'use strict';
const fs = require('fs');
const path = require('path');
const [, , modules, file, expectedFile] = process.argv;
const parser = require(path.join(modules, 'gcode-parser'));
// "count:<n>" checks the form and the number of pieces alone.
const onlyCount = expectedFile.startsWith('count:');
const dump = expectedFile === 'dump';
const expected = onlyCount || dump ? null : JSON.parse(fs.readFileSync(expectedFile, 'utf8'));
const text = fs.readFileSync(file, 'latin1');

function fail(message, lineNo) {
  console.log(`${file}:${lineNo}: ${message}`);
  process.exit(1);
}

if (!text.endsWith('\r\n')) fail('the file does not end with CR LF', 0);
const lines = text.slice(0, -2).split('\r\n');
lines.forEach((l, i) => { if (l.includes('\n') || l.includes('\r')) fail('a line without CR LF', i + 1); });

const pieces = [];
let piece = null, current = null, state = 'head', pendingSlit = false;
lines.forEach((raw, i) => {
  const n = i + 1;
  // The parser sees neither the marker text nor a bare Q: those are checked on the raw line.
  if (raw.startsWith('*M20*')) { if (i !== 0) fail('*M20* after the first line', n); return; }
  if (raw.startsWith('Q')) {
    if (!/^QX-?\d+Y-?\d+\*$/.test(raw)) fail(`bad matching point ${raw}`, n);
    state = 'matching';
    return;
  }
  const parsed = parser.parseLine(raw);
  const words = parsed.words;
  const word = (letter) => { const w = words.find((x) => x[0] === letter); return w ? w[1] : undefined; };
  // The parser takes N as the line number.
  const x = word('X'), y = word('Y'), m = word('M'), nn = parsed.ln;
  if (!piece && (word('H') !== undefined || word('G') !== undefined)) return;  // the TXT head
  if (nn !== undefined) {
    if (current) fail('a piece number inside a path', n);
    if (nn !== pieces.length + 1) fail(`piece number N${nn}, wanted N${pieces.length + 1}`, n);
    piece = [];
    pieces.push(piece);
    state = 'number';
    return;
  }
  if (x !== undefined && y !== undefined) {
    if (m === 43) return;  // a hole
    if (!piece) fail('a point before the first piece', n);
    if (state === 'up') { current = [[x, y]]; state = 'first'; return; }
    if (state !== 'down') fail(`a point while the tool is ${state}`, n);
    current.push([x, y]);
    if (pendingSlit) pendingSlit = 'used';
    return;
  }
  if (m === 1) { if (state !== 'matching') fail('M01 after no matching point', n); return; }
  if (m === 14) { if (state !== 'first') fail('M14 not after a path\'s first point', n); state = 'down'; return; }
  if (m === 19) { if (state !== 'down') fail('M19 outside a path', n); pendingSlit = true; return; }
  if (m === 15) {
    if (state === 'down') {
      if (pendingSlit === true) fail('M19 not before the path\'s last point', n);
      current.slit = pendingSlit === 'used';
      piece.push(current);
      current = null;
    } else if (state === 'first') {
      fail('a path of one point without M14', n);
    }
    pendingSlit = false;
    state = 'up';
    return;
  }
  if ((m === 0) && i === lines.length - 1) return;
  fail(`unexpected line ${raw}`, n);
});

if (dump) {
  const out = [];
  pieces.forEach((paths) => {
    out.push('P');
    paths.forEach((pts) => out.push(`L ${pts.slit ? 1 : 0} ${pts.map((q) => `${q[0]} ${q[1]}`).join(' ')}`));
  });
  console.log(out.join('\n'));
  process.exit(0);
}
if (onlyCount) {
  const wanted = Number(expectedFile.slice(6));
  if (pieces.length !== wanted) fail(`${pieces.length} pieces, wanted ${wanted}`, 0);
  if (pieces.some((paths) => paths.length === 0)) fail('a piece without a path', 0);
  console.log('ok');
  process.exit(0);
}
if (pieces.length !== expected.length) fail(`${pieces.length} pieces, wanted ${expected.length}`, 0);
pieces.forEach((paths, p) => {
  const want = expected[p];
  if (paths.length !== want.length) fail(`piece ${p + 1}: ${paths.length} paths, wanted ${want.length}`, 0);
  paths.forEach((pts, k) => {
    if (pts.length !== want[k].length) fail(`piece ${p + 1} path ${k + 1}: ${pts.length} points, wanted ${want[k].length}`, 0);
    pts.forEach((q, j) => {
      const w = want[k][j];
      if (Math.abs(q[0] - w[0]) > 1 || Math.abs(q[1] - w[1]) > 1)
        fail(`piece ${p + 1} path ${k + 1} point ${j + 1}: ${q}, wanted ${w}`, 0);
    });
  });
});
console.log('ok');
