import { describe, expect, it } from 'vitest'
import {
  buildModuleTour,
  filterTourSteps,
  findTourModule,
  hasModuleTour,
  matchTourRoute,
  moduleTourSteps,
  tourSteps,
  tourTargets,
} from './tourSteps'

const both = { hasFolders: true, hasSharedFolders: true }
const neither = { hasFolders: false, hasSharedFolders: false }

describe('the tour’s steps', () => {
  it.each([
    [neither, 28],
    [{ hasFolders: true, hasSharedFolders: false }, 29],
    [{ hasFolders: false, hasSharedFolders: true }, 29],
    [both, 30],
  ])('the main tour with %j has %i steps', (conditions, count) => {
    const steps = filterTourSteps(conditions)
    expect(steps).toHaveLength(count)
    expect(steps[0]?.id).toBe('welcome')
    expect(steps.at(-1)?.id).toBe('outro-finish')
  })

  it.each([
    ['/dashboard', both, 10],
    ['/dashboard', neither, 8],
    ['/record', neither, 2],
    ['/upload', neither, 2],
    ['/archive', neither, 4],
    ['/session/$sessionId', neither, 3],
    ['settings', neither, 6],
    ['/folder/$folderId', both, 0],
  ])('the page tour of %s with %j has %i steps, the introduction first', (module, conditions, count) => {
    const steps = buildModuleTour(module, conditions)
    expect(steps).toHaveLength(count)
    if (count > 0) expect(steps[0]?.id).toBe('module-intro')
  })

  it('the settings tour has no route, so it runs wherever the dialog is open', () => {
    expect(moduleTourSteps.settings?.every((step) => step.route === undefined && step.settingsTab)).toBe(true)
  })

  it('ids are unique, and every mark but the unused ones is reached by a step', () => {
    const all = [...tourSteps, ...Object.values(moduleTourSteps).flat()]
    expect(new Set(tourSteps.map((step) => step.id)).size).toBe(tourSteps.length)
    const reached = new Set(all.map((step) => step.target))
    const unused = [tourTargets.discardConfirmDialog, tourTargets.folderDialogCancel, tourTargets.settingsDialog]
    expect(Object.values(tourTargets).filter((target) => !reached.has(target))).toEqual(unused)
  })
})

describe('route matching', () => {
  it.each([
    [undefined, '/anything', true],
    ['/dashboard', '/dashboard', true],
    ['/dashboard', '/dashboard/', false],
    ['/dashboard', '/archive', false],
    ['/session/$sessionId', '/session/abc', true],
    ['/session/$sessionId', '/session/abc/more', false],
    ['/session/$sessionId', '/sessions/abc', false],
    ['/$a/$b', '/x/y', true],
  ])('%s against %s: %s', (pattern, path, matches) => {
    expect(matchTourRoute(pattern, path)).toBe(matches)
  })

  it.each([
    ['/dashboard', '/dashboard'],
    ['/record', '/record'],
    ['/upload', '/upload'],
    ['/archive', '/archive'],
    ['/session/0f8e', '/session/$sessionId'],
    ['/folder/abc', null],
    ['/profile', null],
  ])('the page tour of %s is %s', (path, module) => {
    expect(findTourModule(path)).toBe(module)
  })

  it('the settings tour exists but belongs to no path', () => {
    expect(hasModuleTour('settings')).toBe(true)
    expect(findTourModule('settings')).toBeNull()
  })
})
