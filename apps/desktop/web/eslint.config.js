// Lint of the front end: the layer boundaries, UI text only from the locale tables, and the
// rules of hooks. `npx eslint .` here; scripts/check-source runs it with the other checks.
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import reactHooks from 'eslint-plugin-react-hooks'
import tseslint from 'typescript-eslint'
import { talvane } from './lint/plugin.js'

const root = path.dirname(fileURLToPath(import.meta.url))

/** The checks, for the tree at `root` (the front end, or a fixture in the lint tests). */
export function frontEndConfig(root) {
  return [
    { ignores: ['node_modules/**', 'dist/**', 'lint/fixtures/**'] },
    {
      files: ['**/*.{ts,tsx,js,mjs}'],
      languageOptions: { parser: tseslint.parser, ecmaVersion: 'latest', sourceType: 'module' },
      linterOptions: { reportUnusedDisableDirectives: 'error' },
      plugins: { talvane, 'react-hooks': reactHooks },
      rules: {
        'talvane/layers': ['error', { root }],
        'talvane/feature-cycles': ['error', { root }],
        'react-hooks/rules-of-hooks': 'error',
        'react-hooks/exhaustive-deps': 'error',
        'no-control-regex': 'error',
      },
    },
    {
      files: ['**/*.{ts,tsx}'],
      ignores: ['**/*.test.{ts,tsx}', '**/testing/**', 'test/**', 'e2e/**'],
      rules: { 'talvane/ui-text': 'error' },
    },
  ]
}

export default frontEndConfig(root)
