// The front end's layers, read from a file's place in the tree:
//   app → features → ui → core, with i18n beside core (it may use core; core never uses it).
// A feature is any other top-level folder; another folder reaches it only through its index.ts,
// and neither the features nor the files inside one folder import each other in a loop. Tests
// and test utilities may reach whatever they exercise, but never another feature's inner files
// except its testing/ folder; nothing outside them imports them.
import fs from 'node:fs'
import path from 'node:path'
import ts from 'typescript'

const layerFolders = new Set(['app', 'ui', 'core', 'i18n'])
// What each layer may import besides itself.
const allowedLayers = {
  app: new Set(['feature', 'ui', 'core', 'i18n', 'root']),
  feature: new Set(['feature', 'ui', 'core', 'i18n']),
  ui: new Set(['core', 'i18n']),
  i18n: new Set(['core']),
  core: new Set(),
  root: new Set(['root']),
}
// Never sources of the app: skipped when the import graph is built.
const skippedFolders = new Set(['node_modules', 'dist', 'public', 'fonts', 'lint', 'e2e', 'test'])
const extensions = ['', '.ts', '.tsx', '.js', '.mjs', '.d.ts', '/index.ts', '/index.tsx', '/index.js']

/** Where a file sits: its layer, its feature, and whether it is test code. */
export function placeOf(root, file) {
  const relative = path.relative(root, file).split(path.sep).join('/')
  if (relative.startsWith('../') || path.isAbsolute(relative)) return null
  const parts = relative.split('/')
  const top = parts.length === 1 ? null : parts[0]
  // The build's and the lint's own configuration sit outside the layers.
  if (top === 'lint' || (top === null && /\.config\.[cm]?[jt]s$/.test(relative))) return null
  const layer = top === null ? 'root' : layerFolders.has(top) ? top : 'feature'
  const harness = top === 'e2e'
  const testUtility = top === 'test' || parts.slice(0, -1).includes('testing')
  const testFile = /\.test\.[cm]?[jt]sx?$/.test(relative)
  return {
    relative,
    top,
    layer: harness || top === 'test' ? 'test' : layer,
    feature: layer === 'feature' && !harness && top !== 'test' ? top : null,
    isIndex: parts.length === 2 && /^index\.tsx?$/.test(parts[1]),
    inTesting: parts.slice(0, -1).includes('testing'),
    harness,
    isTest: harness || testUtility || testFile,
  }
}

/** The file a relative specifier names, or null for packages and names that do not resolve. */
export function resolveImport(fromFile, specifier) {
  if (!specifier.startsWith('.')) return null
  const bare = specifier.replace(/\?.*$/, '')
  const base = path.resolve(path.dirname(fromFile), bare)
  for (const ending of extensions) {
    const candidate = base + ending
    try {
      if (fs.statSync(candidate).isFile()) return candidate
    } catch {
      // not this one
    }
  }
  return null
}

/** Why `from` may not import `to`, or null when it may. */
export function layerViolation(from, to) {
  if (!from || !to) return null
  if (to.isTest && !from.isTest) return { messageId: 'testCode', data: { target: to.relative } }
  if (from.top === to.top) return null
  if (from.isTest) {
    // Harness pages drive parts below a feature's surface; tests beside a module go through
    // another feature's index.ts or its testing/ folder.
    if (from.harness || to.layer !== 'feature' || to.isIndex || to.inTesting) return null
    return { messageId: 'innerFile', data: { target: to.relative, feature: to.feature } }
  }
  if (!allowedLayers[from.layer]?.has(to.layer)) {
    return {
      messageId: 'layer',
      data: { from: describe(from), to: describe(to), target: to.relative },
    }
  }
  if (to.layer === 'feature' && !to.isIndex) {
    return { messageId: 'innerFile', data: { target: to.relative, feature: to.feature } }
  }
  return null
}

function describe(place) {
  if (place.layer === 'feature') return `the feature ${place.feature}`
  if (place.layer === 'root') return 'a file at the root'
  return place.layer
}

const graphs = new Map()

/**
 * The imports of every source file that is not test code: which features each feature imports
 * (with the first file that does), and which files of its own top-level folder each file imports.
 */
export function importGraphs(root) {
  const cached = graphs.get(root)
  if (cached) return cached
  const features = new Map()
  const files = new Map()
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const full = path.join(folder, entry.name)
      if (entry.isDirectory()) {
        if (!skippedFolders.has(entry.name)) walk(full)
        continue
      }
      if (!/\.(ts|tsx|js|mjs)$/.test(entry.name) || entry.name.endsWith('.d.ts')) continue
      const from = placeOf(root, full)
      if (!from?.top || from.isTest) continue
      const { importedFiles } = ts.preProcessFile(fs.readFileSync(full, 'utf8'), true, true)
      for (const { fileName } of importedFiles) {
        const target = resolveImport(full, fileName)
        const to = target && placeOf(root, target)
        if (!to || to.isTest) continue
        if (to.top === from.top) {
          if (!files.has(from.relative)) files.set(from.relative, new Set())
          files.get(from.relative).add(to.relative)
        }
        if (!from.feature || !to.feature || to.feature === from.feature) continue
        if (!features.has(from.feature)) features.set(from.feature, new Map())
        const edges = features.get(from.feature)
        if (!edges.has(to.feature)) edges.set(to.feature, from.relative)
      }
    }
  }
  walk(root)
  const found = { features, files }
  graphs.set(root, found)
  return found
}

/** A path through the graph (features, or files) from `start` back to `goal`, or null when there is none. */
export function importPath(graph, start, goal) {
  const seen = new Set([start])
  const queue = [[start]]
  while (queue.length) {
    const trail = queue.shift()
    const last = trail[trail.length - 1]
    for (const next of graph.get(last)?.keys() ?? []) {
      if (next === goal) return [...trail, next]
      if (!seen.has(next)) {
        seen.add(next)
        queue.push([...trail, next])
      }
    }
  }
  return null
}
