import { InputRule, type InputRuleFinder } from '@tiptap/core'
import Typography from '@tiptap/extension-typography'

/** Text typed after an unclosed "$$" is a formula's LaTeX source. */
export function insideOpenFormula(textBefore: string): boolean {
  return /\$\$[^$\n]*$/.test(textBefore)
}

// The input-rule runner calls `exec` on a regular expression finder.
class OutsideFormulas extends RegExp {
  override exec(text: string): RegExpExecArray | null {
    return insideOpenFormula(text) ? null : super.exec(text)
  }
}

function outsideFormulas(find: InputRuleFinder): InputRuleFinder {
  if (find instanceof RegExp) return new OutsideFormulas(find.source, find.flags)
  return (text) => (insideOpenFormula(text) ? null : find(text))
}

/**
 * Typed replacements (curly quotes, dashes, arrows, ², ½, …), except inside a formula
 * being typed between "$$": there they would corrupt its source ("x^2" must stay "x^2").
 */
export const NoteTypography = Typography.extend({
  addInputRules() {
    return (this.parent?.() ?? []).map(
      (rule) => new InputRule({ find: outsideFormulas(rule.find), handler: rule.handler, undoable: rule.undoable }),
    )
  },
})
