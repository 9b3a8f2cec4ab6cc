// Text a user reads or hears comes from the locale tables: JSX text, string children, the
// attributes that are shown or spoken (labels, titles, placeholders, alternative text), the
// toasts and the error and message lines a component keeps in its state.
const spokenAttributes = new Set([
  'alt',
  'aria-description',
  'aria-label',
  'aria-placeholder',
  'aria-roledescription',
  'aria-valuetext',
  'description',
  'heading',
  'label',
  'message',
  'placeholder',
  'title',
  'tooltip',
])
// Our own components' text props: confirmLabel, emptyTitle, busyText and the like.
const textProp = /^[a-z][A-Za-z]*(Label|Title|Text|Description|Placeholder|Message|Heading|Tooltip)$/
const letter = /\p{L}/u
// toast('…'), toast.error('…') and the like: the toast library's calls that show their first argument.
const toastCalls = new Set(['success', 'error', 'info', 'warning', 'message', 'loading'])
// setError('…'), setNameError('…'), setStatusMessage('…'): state that a component shows as its text.
const textSetter = /^set([A-Z]\w*)?(Error|Message)$/

function showsFirstArgument(callee) {
  if (callee.type === 'Identifier') return callee.name === 'toast' || textSetter.test(callee.name)
  return (
    callee.type === 'MemberExpression' &&
    !callee.computed &&
    callee.object.type === 'Identifier' &&
    callee.object.name === 'toast' &&
    callee.property.type === 'Identifier' &&
    toastCalls.has(callee.property.name)
  )
}

function literalTexts(expression) {
  if (!expression) return []
  switch (expression.type) {
    case 'Literal':
      return typeof expression.value === 'string' && letter.test(expression.value) ? [expression] : []
    case 'TemplateLiteral':
      return expression.quasis.some((quasi) => letter.test(quasi.value.cooked ?? '')) ? [expression] : []
    case 'ConditionalExpression':
      return [...literalTexts(expression.consequent), ...literalTexts(expression.alternate)]
    case 'LogicalExpression':
      return literalTexts(expression.right)
    default:
      return []
  }
}

export const uiText = {
  meta: {
    type: 'problem',
    docs: { description: 'UI text comes from the locale tables' },
    schema: [],
    messages: {
      literal: 'UI text "{{text}}" belongs in the locale tables: add a key to every locale and use t().',
    },
  },
  create(context) {
    const source = context.sourceCode
    const report = (node, text) =>
      context.report({ node, messageId: 'literal', data: { text: text.trim().replace(/\s+/g, ' ').slice(0, 60) } })
    const reportAll = (expression) => {
      for (const node of literalTexts(expression)) report(node, source.getText(node))
    }
    return {
      JSXText(node) {
        if (letter.test(node.value)) report(node, node.value)
      },
      JSXExpressionContainer(node) {
        if (node.parent.type === 'JSXElement' || node.parent.type === 'JSXFragment') reportAll(node.expression)
      },
      CallExpression(node) {
        if (showsFirstArgument(node.callee)) reportAll(node.arguments[0])
      },
      JSXAttribute(node) {
        const name = node.name.type === 'JSXIdentifier' ? node.name.name : null
        if (!name || !(spokenAttributes.has(name) || textProp.test(name)) || !node.value) return
        if (node.value.type === 'Literal') reportAll(node.value)
        else if (node.value.type === 'JSXExpressionContainer') reportAll(node.value.expression)
      },
    }
  },
}
