// Our own lint rules: the layer boundaries and UI text that belongs in the locale tables.
import { importGraphs, importPath, layerViolation, placeOf, resolveImport } from './layers.js'
import { uiText } from './uiText.js'

function importSources(visit) {
  const check = (node) => {
    if (node.source?.type === 'Literal' && typeof node.source.value === 'string') visit(node.source)
  }
  return {
    ImportDeclaration: check,
    ExportNamedDeclaration: check,
    ExportAllDeclaration: check,
    ImportExpression: check,
  }
}

const layers = {
  meta: {
    type: 'problem',
    docs: { description: 'app → features → ui → core (i18n beside core); features meet only at index.ts' },
    schema: [{ type: 'object', properties: { root: { type: 'string' } }, required: ['root'] }],
    messages: {
      layer: '{{from}} may not import {{to}} ({{target}}): app → features → ui → core, i18n beside core.',
      innerFile:
        '{{target}} is inside the feature {{feature}}: import it from {{feature}}/index.ts (export it there if it is missing).',
      testCode: '{{target}} is test code: only tests and test utilities import it.',
    },
  },
  create(context) {
    const { root } = context.options[0]
    const from = placeOf(root, context.filename)
    if (!from) return {}
    return importSources((source) => {
      const target = resolveImport(context.filename, source.value)
      const violation = target && layerViolation(from, placeOf(root, target))
      if (violation) context.report({ node: source, ...violation })
    })
  },
}

const featureCycles = {
  meta: {
    type: 'problem',
    docs: { description: 'neither the features nor the files inside one folder import each other in a loop' },
    schema: [{ type: 'object', properties: { root: { type: 'string' } }, required: ['root'] }],
    messages: {
      cycle: 'The features import each other in a loop: {{loop}} (through {{through}}).',
      fileCycle: 'The files of {{folder}} import each other in a loop: {{loop}}.',
    },
  },
  create(context) {
    const { root } = context.options[0]
    const from = placeOf(root, context.filename)
    if (!from?.top || from.isTest) return {}
    return importSources((source) => {
      const target = resolveImport(context.filename, source.value)
      const to = target && placeOf(root, target)
      if (!to || to.isTest) return
      const { features, files } = importGraphs(root)
      if (to.top === from.top) {
        const back = importPath(files, to.relative, from.relative)
        if (back) {
          const loop = [from.relative, ...back].join(' → ')
          context.report({ node: source, messageId: 'fileCycle', data: { folder: from.top, loop } })
        }
        return
      }
      if (!from.feature || !to.feature) return
      const back = importPath(features, to.feature, from.feature)
      if (!back) return
      const through = back.slice(0, -1).map((feature, i) => features.get(feature).get(back[i + 1]))
      context.report({
        node: source,
        messageId: 'cycle',
        data: { loop: [from.feature, ...back].join(' → '), through: through.join(', ') },
      })
    })
  },
}

export const talvane = {
  meta: { name: 'talvane' },
  rules: { layers, 'feature-cycles': featureCycles, 'ui-text': uiText },
}
