import { render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import type { SortState } from '../../lists/sortRows'
import { CollapsibleTableSection, type CollapsibleTableSectionProps, type TableColumn } from './CollapsibleTableSection'
import { SelectionActionsBar, SelectionBar } from './SelectionBars'
import { ViewToggle } from './ViewToggle'

const columns: TableColumn[] = [
  { key: 'name', labelKey: 'dashboard.name', sortable: true },
  { key: 'created', labelKey: 'dashboard.created', sortable: true, className: 'w-40 hidden sm:table-cell' },
  { key: 'files', labelKey: 'dashboard.supplementaryFiles' },
]

function section(props: Partial<CollapsibleTableSectionProps> = {}) {
  const onViewAll = vi.fn()
  const onViewChange = vi.fn()
  const result = render(
    <CollapsibleTableSection
      title="Shared with me"
      columns={columns}
      currentView="list"
      onViewAll={onViewAll}
      onViewChange={onViewChange}
      {...props}
    >
      <tr>
        <td>A row</td>
      </tr>
    </CollapsibleTableSection>,
  )
  return { ...result, onViewAll, onViewChange }
}

describe('CollapsibleTableSection', () => {
  it('names its heading and content after the title, and counts 0 as well', () => {
    section({ count: 0 })
    const heading = screen.getByRole('heading', { level: 2 })
    expect(heading).toHaveAttribute('id', 'section-shared-with-me')
    expect(heading).toHaveTextContent('Shared with me(0)')
    const fold = screen.getByRole('button', { expanded: true })
    expect(fold).toHaveAttribute('aria-controls', 'section-shared-with-me-content')
    expect(document.getElementById('section-shared-with-me-content')).not.toBeNull()
    expect(screen.getByRole('table', { name: 'Shared with me' })).toHaveAccessibleDescription(
      'The Shared with me table, a list of items. Select an item in the list to open it.',
    )
  })

  it('shows the title alone without a count', () => {
    section()
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent(/^Shared with me$/)
  })

  it('folds away with its rows kept mounted, and unfolds them again', async () => {
    const user = userEvent.setup()
    section()
    const fold = screen.getByRole('button', { expanded: true })
    await user.click(fold)
    expect(fold).toHaveAttribute('aria-expanded', 'false')
    expect(fold.querySelector('svg')).toHaveClass('-rotate-90')
    expect(screen.getByText('A row')).toBeInTheDocument()
    await user.click(fold)
    expect(fold.querySelector('svg')).not.toHaveClass('-rotate-90')
  })

  it('draws the placeholder while loading, and still the footer', () => {
    section({ loading: true, loadingRows: 3, footer: <p>Pager</p> })
    expect(screen.queryByRole('table')).toBeNull()
    expect(screen.getByRole('status', { name: 'Loading...' })).toBeInTheDocument()
    expect(screen.getByText('Pager')).toBeInTheDocument()
  })

  it.each([
    [true, false, 'list', true, false],
    [false, true, 'list', false, true],
    [true, false, 'grid', true, false],
    [false, true, 'grid', false, true],
  ] as const)(
    'all %s, some %s in the %s view: checked %s, mixed %s',
    (allSelected, someSelected, currentView, checked, indeterminate) => {
      section({ allSelected, someSelected, currentView, onSelectAll: vi.fn() })
      const box = screen.getByRole('checkbox', { name: 'Select all Shared with me' }) as HTMLInputElement
      expect(box.checked).toBe(checked)
      expect(box.indeterminate).toBe(indeterminate)
    },
  )

  it.each([
    ['read-only', { isReadOnly: true, onSelectAll: vi.fn() }],
    ['without onSelectAll', {}],
  ])('has no select-all box when %s, in either view', (_name, props) => {
    const { unmount } = section(props)
    expect(screen.queryByRole('checkbox')).toBeNull()
    unmount()
    section({ ...props, currentView: 'grid' })
    expect(screen.queryByRole('checkbox')).toBeNull()
  })

  it('selects all with Enter on the table’s box, and by the grid’s box in the tab order', async () => {
    const user = userEvent.setup()
    const onSelectAll = vi.fn()
    const { unmount } = section({ onSelectAll })
    const box = screen.getByRole('checkbox')
    expect(box.tabIndex).toBe(-1)
    box.focus()
    await user.keyboard('{Enter}')
    unmount()
    section({ onSelectAll, allSelected: true, currentView: 'grid' })
    expect(screen.getByRole('checkbox').tabIndex).toBe(0)
    await user.click(screen.getByRole('checkbox'))
    expect(onSelectAll.mock.calls).toEqual([[true], [false]])
  })

  it('sorts by its header, keeping no sort of its own', async () => {
    const user = userEvent.setup()
    const onSortChange = vi.fn()
    const sort: SortState = { key: 'name', direction: 'asc' }
    section({ sort, onSortChange })
    const name = screen.getByRole('columnheader', { name: 'Name' })
    expect(name).toHaveAttribute('aria-sort', 'ascending')
    expect(screen.getByRole('columnheader', { name: 'Created' })).toHaveAttribute('aria-sort', 'none')
    expect(screen.getByRole('columnheader', { name: 'Supplementary files' })).not.toHaveAttribute('aria-sort')
    expect(screen.getByRole('columnheader', { name: 'Actions' })).toBeInTheDocument()
    await user.click(within(name).getByRole('button', { name: 'Sort by Name' }))
    await user.click(screen.getByRole('button', { name: 'Sort by Created' }))
    expect(onSortChange.mock.calls).toEqual([
      [{ key: 'name', direction: 'desc' }],
      [{ key: 'created', direction: 'asc' }],
    ])
  })

  it('leaves a sortable column plain without onSortChange', () => {
    section({ sort: { key: 'name', direction: 'asc' } })
    expect(screen.queryByRole('button', { name: 'Sort by Name' })).toBeNull()
    expect(screen.getByRole('columnheader', { name: 'Name' })).not.toHaveAttribute('aria-sort')
  })

  it('lets the keyboard into its header row and out again', async () => {
    const user = userEvent.setup()
    section({ onSortChange: vi.fn(), onSelectAll: vi.fn() })
    const header = screen.getByRole('row', { name: 'Shared with me table headers, sort controls' })
    header.focus()
    await user.keyboard('{Enter}')
    expect(screen.getByRole('checkbox')).toHaveFocus()
    await user.keyboard('{Escape}')
    expect(header).toHaveFocus()
    expect(screen.getByRole('checkbox').tabIndex).toBe(-1)
    await user.keyboard('{Tab}')
    expect(screen.getByRole('checkbox')).toHaveFocus()
  })

  it('switches view through its toggle and shows the view pressed', async () => {
    const user = userEvent.setup()
    const { onViewChange, onViewAll } = section({ currentView: 'grid' })
    expect(screen.queryByRole('table')).toBeNull()
    expect(screen.getByRole('button', { name: 'Grid view' })).toHaveAttribute('aria-pressed', 'true')
    expect(screen.getByRole('button', { name: 'List view' })).toHaveAttribute('aria-pressed', 'false')
    await user.click(screen.getByRole('button', { name: 'Grid view' }))
    await user.click(screen.getByRole('button', { name: 'List view' }))
    await user.click(screen.getByRole('button', { name: 'View all Shared with me' }))
    expect(onViewChange.mock.calls).toEqual([['grid'], ['list']])
    expect(onViewAll).toHaveBeenCalledTimes(1)
  })
})

describe('ViewToggle', () => {
  it.each(['grid', 'list'] as const)('marks exactly one button pressed for %s', (view) => {
    render(<ViewToggle view={view} onViewChange={() => {}} />)
    const pressed = screen.getAllByRole('button').filter((button) => button.getAttribute('aria-pressed') === 'true')
    expect(pressed).toHaveLength(1)
    expect(pressed[0]).toHaveAccessibleName(view === 'grid' ? 'Grid view' : 'List view')
  })
})

describe('selection bars', () => {
  const actions = () => ({ onClearSelection: vi.fn(), onRename: vi.fn(), onMove: vi.fn(), onArchive: vi.fn() })

  it.each([
    [1, ['Clear selection', 'Rename', 'Move', 'Archive']],
    [2, ['Clear selection', 'Move', 'Archive']],
  ])('with %i selected offers %j', (selectedCount, buttons) => {
    render(<SelectionActionsBar selectedCount={selectedCount} isLoading={false} loadingLabel="" {...actions()} />)
    const bar = screen.getByRole('toolbar', { name: 'Selection actions' })
    expect(
      within(bar)
        .getAllByRole('button')
        .map((button) => button.textContent || button.getAttribute('aria-label')),
    ).toEqual(buttons)
    expect(bar).toHaveTextContent(`${selectedCount} selected`)
  })

  it('shows only the spinner and the label while busy, even with nothing selected', () => {
    render(<SelectionActionsBar selectedCount={0} isLoading loadingLabel="Moving 2 sessions..." {...actions()} />)
    expect(screen.getByRole('status')).toHaveTextContent('Moving 2 sessions...')
    expect(screen.queryByRole('button')).toBeNull()
  })

  it('draws nothing with nothing selected and nothing running', () => {
    const { container } = render(
      <SelectionActionsBar selectedCount={0} isLoading={false} loadingLabel="" {...actions()} />,
    )
    expect(container).toBeEmptyDOMElement()
  })

  it('SelectionBar draws its children only while something is selected', async () => {
    const user = userEvent.setup()
    const onClearSelection = vi.fn()
    const { container, rerender } = render(
      <SelectionBar selectedCount={0} onClearSelection={onClearSelection}>
        <button type="button">Restore</button>
      </SelectionBar>,
    )
    expect(container).toBeEmptyDOMElement()
    rerender(
      <SelectionBar selectedCount={3} onClearSelection={onClearSelection}>
        <button type="button">Restore</button>
      </SelectionBar>,
    )
    expect(screen.getByRole('toolbar')).toHaveTextContent('3 selected')
    await user.click(screen.getByRole('button', { name: 'Clear selection' }))
    expect(onClearSelection).toHaveBeenCalled()
    expect(screen.getByRole('button', { name: 'Restore' })).toBeInTheDocument()
  })
})
