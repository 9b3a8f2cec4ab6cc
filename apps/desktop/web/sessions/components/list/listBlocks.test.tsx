import { act, fireEvent, render, renderHook, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useRef } from 'react'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { installLayoutStubs } from '../../../test/render'
import { sortRows, type SortState } from '../../lists/sortRows'
import { useRowKeyboardNav } from '../../lists/useRowKeyboardNav'
import { useSortState } from '../../lists/useSortState'
import { PaginationBar } from './PaginationBar'
import { RowCheckbox } from './RowCheckbox'
import { RowSelectCell } from './RowSelectCell'
import { ariaSortValue, sortIcon, sortTooltipLabel } from './sortAffordances'

beforeEach(() => installLayoutStubs())

describe('sortable column headers', () => {
  it.each([
    [{ key: 'name', direction: 'asc' }, 'lucide-arrow-up', 'Sort Name descending', 'ascending'],
    [{ key: 'name', direction: 'desc' }, 'lucide-arrow-down', 'Clear Name sort', 'descending'],
    [{ key: 'created', direction: 'asc' }, 'lucide-arrow-up-down', 'Sort by Name', 'none'],
    [undefined, 'lucide-arrow-up-down', 'Sort by Name', 'none'],
  ] as const)('under %j: %s, "%s", %s', (sort, iconClass, tooltip, aria) => {
    const { container } = render(sortIcon(sort as SortState | undefined, 'name'))
    const icon = container.querySelector('svg')!
    expect(icon).toHaveClass(iconClass, 'h-3', 'w-3')
    expect(icon).toHaveAttribute('aria-hidden', 'true')
    expect(icon.classList.contains('opacity-40')).toBe(iconClass === 'lucide-arrow-up-down')
    expect(sortTooltipLabel(sort as SortState | undefined, 'name', 'Name')).toBe(tooltip)
    expect(ariaSortValue(sort as SortState | undefined, 'name')).toBe(aria)
  })

  it('toggling a column three times gives the input order back, and the faint arrows', () => {
    const rows = [{ n: 2 }, { n: 3 }, { n: 1 }]
    const { result } = renderHook(() => useSortState())
    const orders: number[][] = []
    for (let click = 0; click < 3; click += 1) {
      act(() => result.current[1]('n'))
      orders.push(sortRows(rows, result.current[0], (row) => row.n).map((row) => row.n))
    }
    expect(orders).toEqual([
      [1, 2, 3],
      [3, 2, 1],
      [2, 3, 1],
    ])
    expect(sortRows(rows, result.current[0], (row) => row.n)).toBe(rows)
    const { container } = render(sortIcon(result.current[0], 'n'))
    expect(container.querySelector('svg')).toHaveClass('lucide-arrow-up-down', 'opacity-40')
  })
})

function Row({
  onActivate,
  onToggleSelect,
  withControls = true,
}: {
  onActivate: () => void
  onToggleSelect?: () => void
  withControls?: boolean
}) {
  const ref = useRef<HTMLTableRowElement>(null)
  const keys = useRowKeyboardNav(ref, onActivate, onToggleSelect)
  return (
    <table>
      <tbody>
        <tr ref={ref} tabIndex={0} aria-label="row" onClick={onActivate} {...keys}>
          <td>
            {withControls && (
              <RowSelectCell
                checkbox={
                  <RowCheckbox checked={false} onCheckedChange={onToggleSelect ?? (() => {})} ariaLabel="Select" />
                }
              />
            )}
          </td>
          <td>
            {withControls && (
              <button type="button" tabIndex={-1}>
                Menu
              </button>
            )}
          </td>
        </tr>
      </tbody>
    </table>
  )
}

describe('the row keyboard model', () => {
  it('opens with Enter, selects with Space, enters the controls and leaves them again', async () => {
    const user = userEvent.setup()
    const onActivate = vi.fn()
    const onToggleSelect = vi.fn()
    render(<Row onActivate={onActivate} onToggleSelect={onToggleSelect} />)
    const row = screen.getByRole('row', { name: 'row' })
    const checkbox = screen.getByRole('checkbox')
    const menu = screen.getByRole('button', { name: 'Menu' })
    row.focus()
    await user.keyboard('{Enter}')
    expect(onActivate).toHaveBeenCalledTimes(1)
    await user.keyboard(' ')
    expect(onToggleSelect).toHaveBeenCalledTimes(1)

    await user.keyboard('{ArrowRight}')
    expect(checkbox).toHaveFocus()
    expect([checkbox.tabIndex, menu.tabIndex]).toEqual([0, 0])
    await user.tab()
    expect(menu).toHaveFocus()
    await user.keyboard('{Escape}')
    expect(row).toHaveFocus()
    expect([checkbox.tabIndex, menu.tabIndex]).toEqual([-1, -1])
    await user.keyboard('{ArrowRight}')
    await user.keyboard('{ArrowLeft}')
    expect(row).toHaveFocus()
    expect(onActivate).toHaveBeenCalledTimes(1)
  })

  it('leaves Space to the browser on a read-only row, and keeps the focus on a row without controls', () => {
    render(<Row onActivate={() => {}} withControls={false} />)
    const row = screen.getByRole('row', { name: 'row' })
    row.focus()
    expect(fireEvent.keyDown(row, { key: ' ' })).toBe(true)
    expect(fireEvent.keyDown(row, { key: 'ArrowRight' })).toBe(false)
    expect(row).toHaveFocus()
  })

  it('toggles the checkbox with Enter without opening the row, and a click beside it opens nothing', async () => {
    const user = userEvent.setup()
    const onActivate = vi.fn()
    const onToggleSelect = vi.fn()
    render(<Row onActivate={onActivate} onToggleSelect={onToggleSelect} />)
    const checkbox = screen.getByRole('checkbox')
    checkbox.focus()
    await user.keyboard('{Enter}')
    expect(onToggleSelect).toHaveBeenCalledWith(true)
    await user.click(checkbox)
    await user.click(checkbox.parentElement!)
    expect(onActivate).not.toHaveBeenCalled()
  })

  it('draws a disabled checkbox faint', () => {
    render(<RowCheckbox checked={false} disabled onCheckedChange={() => {}} ariaLabel="Select" />)
    expect(screen.getByRole('checkbox')).toHaveClass(
      'm-0',
      'shrink-0',
      'app-checkbox',
      'opacity-40',
      'cursor-not-allowed',
    )
    expect(screen.getByRole('checkbox')).toBeDisabled()
  })
})

describe('PaginationBar', () => {
  const bar = (props: Partial<Parameters<typeof PaginationBar>[0]> = {}) => {
    const onPageChange = vi.fn()
    const onPerPageChange = vi.fn()
    render(
      <PaginationBar
        page={1}
        totalPages={3}
        totalCount={12}
        perPage={5}
        onPageChange={onPageChange}
        onPerPageChange={onPerPageChange}
        {...props}
      />,
    )
    return { onPageChange, onPerPageChange }
  }

  it('offers the page sizes and moves between pages', async () => {
    const user = userEvent.setup()
    const { onPageChange, onPerPageChange } = bar({ page: 2 })
    expect(screen.getByText('12 total')).toBeInTheDocument()
    expect(screen.getByText('Page 2 of 3')).toBeInTheDocument()
    // The kit's list, not a native one the system draws unstyled.
    const select = screen.getByRole('combobox', { name: 'Sessions per page' })
    expect(select.tagName).toBe('BUTTON')
    await user.click(select)
    expect((await screen.findAllByRole('option')).map((option) => option.textContent)).toEqual(['5', '10', '20', '50'])
    await user.click(screen.getByRole('option', { name: '20' }))
    expect(onPerPageChange).toHaveBeenCalledWith(20)
    await user.click(screen.getByRole('button', { name: 'Previous page' }))
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(onPageChange.mock.calls).toEqual([[1], [3]])
  })

  it.each([
    [1, 'Previous page'],
    [3, 'Next page'],
  ])('disables the way out on page %i', (page, disabled) => {
    bar({ page })
    expect(screen.getByRole('button', { name: disabled })).toBeDisabled()
  })

  it('shows no page buttons or text for a single page, and keeps the place of a hidden total', () => {
    bar({ totalPages: 1, showTotal: false })
    expect(screen.queryByRole('button')).toBeNull()
    expect(screen.queryByText(/Page/)).toBeNull()
    expect(screen.queryByText('12 total')).toBeNull()
    expect(screen.getByRole('combobox')).toBeInTheDocument()
  })
})
