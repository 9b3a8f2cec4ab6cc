import { fireEvent, render, screen } from '@testing-library/react'
import { setLogThreshold } from '../../core/logger'
import { SessionMosaic, type SessionMosaicProps } from './SessionMosaic'

function Broken(): never {
  throw new Error('drawing failed')
}

const empty: SessionMosaicProps['empty'] = {
  availablePanels: [{ id: 'transcript', label: 'Transcript' }],
  hasSavedLayout: false,
  onShowDefault: vi.fn(),
  onLoadSaved: vi.fn(),
  onShowOnly: vi.fn(),
}

// React reports every caught render error on the console; keep the output readable.
beforeEach(() => {
  setLogThreshold('silent')
  vi.spyOn(console, 'error').mockImplementation(() => {})
})
afterEach(() => vi.restoreAllMocks())

it('a tile that fails to draw shows its fallback and the others stay', () => {
  let fails = true
  const Maybe = () => (fails ? <Broken /> : <p>Notes back</p>)
  render(
    <SessionMosaic
      layout={{ direction: 'row', first: 'transcript', second: 'notes', splitPercentage: 50 }}
      onChange={vi.fn()}
      onClose={vi.fn()}
      empty={empty}
      renderTile={(id) => ({ content: id === 'notes' ? <Maybe /> : <p>Words here</p> })}
    />,
  )
  expect(screen.getByText('Words here')).toBeTruthy()
  expect(screen.getByRole('alert').textContent).toContain('Personal Notes failed to render.')
  fails = false
  fireEvent.click(screen.getByRole('button', { name: 'Try again' }))
  expect(screen.getByText('Notes back')).toBeTruthy()
  expect(document.querySelector('[data-surface="transcript"]')?.textContent).toBe('Words here')
})

it('with every panel closed offers the default and each panel', () => {
  render(
    <SessionMosaic
      layout={null}
      onChange={vi.fn()}
      onClose={vi.fn()}
      empty={empty}
      renderTile={() => ({ content: null })}
    />,
  )
  expect(screen.getByText('All panels closed')).toBeTruthy()
  expect(screen.queryByRole('button', { name: 'Saved layout' })).toBeNull()
  fireEvent.click(screen.getByRole('button', { name: 'Show default panels' }))
  fireEvent.click(screen.getByRole('button', { name: 'Transcript' }))
  expect(empty.onShowDefault).toHaveBeenCalled()
  expect(empty.onShowOnly).toHaveBeenCalledWith('transcript')
})
