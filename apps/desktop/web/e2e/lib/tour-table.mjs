// The onboarding tour's step table, built from the front end's own source and loaded into the
// journey, so the journey walks every step the app shows and no copied list of them.
import vm from 'node:vm'
import { buildPageScript } from './page-script.mjs'

/** @returns {Promise<typeof import('../tour-table/tourTable')>} */
export async function loadTourTable() {
  const script = await buildPageScript('tour-table/tourTable.ts')
  return vm.runInNewContext(`${script}\n;pageScriptBundle`)
}
