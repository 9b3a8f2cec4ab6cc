// @vitest-environment node
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { ESLint } from 'eslint'
import { describe, expect, it } from 'vitest'
import { frontEndConfig } from '../eslint.config.js'

const tree = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures', 'tree')

async function lintFixture() {
  const eslint = new ESLint({ cwd: tree, overrideConfigFile: true, overrideConfig: frontEndConfig(tree) })
  const results = await eslint.lintFiles(['.'])
  return results.flatMap((result) =>
    result.messages.map((message) => ({
      file: path.relative(tree, result.filePath),
      line: message.line,
      rule: message.ruleId,
      message: message.message,
    })),
  )
}

let run: ReturnType<typeof lintFixture> | undefined
const lintTree = () => (run ??= lintFixture())

describe('the lint of the front end', () => {
  it('finds each planted violation, and nothing in the files that keep the rules', async () => {
    const found = await lintTree()
    expect(found.map(({ file, line, rule }) => `${file}:${line} ${rule}`).sort()).toEqual(
      [
        'alpha/Label.tsx:6 talvane/ui-text',
        'alpha/Label.tsx:7 talvane/ui-text',
        'alpha/Label.tsx:9 talvane/ui-text',
        'alpha/alpha.test.ts:4 talvane/layers',
        'alpha/notices.ts:17 talvane/ui-text',
        'alpha/notices.ts:18 talvane/ui-text',
        'alpha/notices.ts:19 talvane/ui-text',
        'alpha/usesTesting.ts:2 talvane/layers',
        'beta/loopOne.ts:2 talvane/feature-cycles',
        'beta/loopTwo.ts:1 talvane/feature-cycles',
        'beta/reachesInside.ts:2 talvane/layers',
        'core/usesI18n.ts:2 talvane/layers',
        'core/usesUi.ts:2 talvane/layers',
        'delta/delta.ts:1 talvane/feature-cycles',
        'gamma/gamma.ts:2 talvane/feature-cycles',
        'ui/usesFeature.ts:2 talvane/layers',
      ].sort(),
    )
  })

  it.each([
    ['beta/reachesInside.ts', 'alpha/inner.ts is inside the feature alpha: import it from alpha/index.ts'],
    ['ui/usesFeature.ts', 'ui may not import the feature alpha (alpha/index.ts)'],
    ['core/usesUi.ts', 'core may not import ui (ui/index.ts)'],
    ['core/usesI18n.ts', 'core may not import i18n (i18n/greeting.ts)'],
    ['alpha/usesTesting.ts', 'alpha/testing/fakeAlpha.ts is test code'],
    ['alpha/alpha.test.ts', 'beta/inner.ts is inside the feature beta'],
    ['gamma/gamma.ts', 'The features import each other in a loop: gamma → delta → gamma (through delta/delta.ts)'],
    ['delta/delta.ts', 'The features import each other in a loop: delta → gamma → delta (through gamma/gamma.ts)'],
    [
      'beta/loopOne.ts',
      'The files of beta import each other in a loop: beta/loopOne.ts → beta/loopTwo.ts → beta/loopOne.ts',
    ],
    [
      'beta/loopTwo.ts',
      'The files of beta import each other in a loop: beta/loopTwo.ts → beta/loopOne.ts → beta/loopTwo.ts',
    ],
  ])('says what is wrong in %s', async (file, text) => {
    const found = await lintTree()
    expect(found.filter((message) => message.file === file).map((message) => message.message)).toEqual([
      expect.stringContaining(text),
    ])
  })

  it('names the UI text it finds', async () => {
    const texts = (await lintTree()).filter((message) => message.rule === 'talvane/ui-text').map((m) => m.message)
    expect(texts).toEqual([
      expect.stringContaining('"Greeting"'),
      expect.stringContaining('"Hello there"'),
      expect.stringContaining("'Close'"),
      expect.stringContaining("'Saved'"),
      expect.stringContaining('`Could not save "${title}".`'),
      expect.stringContaining("'Try again'"),
    ])
  })
})
